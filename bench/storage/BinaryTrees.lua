-- The twin of BinaryTrees.java.
local function build(depth)
    if depth == 0 then return {} end
    return {build(depth - 1), build(depth - 1)}
end

local function count(tree)
    if not tree[1] then return 1 end
    return 1 + count(tree[1]) + count(tree[2])
end

local deepest = tonumber(arg[1])
local longLived = build(deepest)
local nodes = 0
for depth = 4, deepest, 2 do
    for _ = 1, 1 << (deepest - depth + 4) do nodes = nodes + count(build(depth)) end
end
print(nodes + count(longLived))
