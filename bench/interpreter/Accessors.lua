local Account = {}
Account.__index = Account

function Account.new() return setmetatable({balance = 0, deposits = 0}, Account) end
function Account:getBalance() return self.balance end
function Account:setBalance(value) self.balance = value end
function Account:getDeposits() return self.deposits end
function Account:setDeposits(value) self.deposits = value end

function Account:deposit(amount)
    self:setBalance((self:getBalance() + amount) % 1000003)
    self:setDeposits(self:getDeposits() + 1)
end

local accounts = {}
for i = 1, 64 do accounts[i] = Account.new() end
local checksum = 0
for round = 0, 2999999 do
    local account = accounts[round % 64 + 1]
    account:deposit(round % 1000)
    checksum = (checksum + account:getBalance() + account:getDeposits()) % 1000003
end
print(checksum)
