local Variable, Sum, Difference = {}, {}, {}
Variable.__index, Sum.__index, Difference.__index = Variable, Sum, Difference

function Variable:evaluate(x) return x end
function Sum:evaluate(x) return self.left:evaluate(x) + self.right:evaluate(x) end
function Difference:evaluate(x) return self.left:evaluate(x + 1) - self.right:evaluate(x) end

local function build(depth, seed)
    if depth == 0 then return setmetatable({}, Variable) end
    local node = {left = build(depth - 1, seed + 1), right = build(depth - 1, seed * 2)}
    return setmetatable(node, seed % 3 == 0 and Difference or Sum)
end

local tree, sum = build(6, 1), 0
for i = 1, 150000 do sum = (sum + 100000 + tree:evaluate(i % 100)) % 1000003 end
print(sum)
