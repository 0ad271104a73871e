local Node = {}
Node.__index = Node

function Node.new(value, next) return setmetatable({value = value, next = next}, Node) end
function Node:getValue() return self.value end
function Node:getNext() return self.next end

local head = nil
for i = 0, 999 do head = Node.new(i * 7 % 1000, head) end
local checksum = 0
for walk = 0, 5999 do
    local sum, node = 0, head
    while node ~= nil do
        sum = sum + node:getValue()
        node = node:getNext()
    end
    checksum = (checksum + sum + walk) % 1000003
end
print(checksum)
