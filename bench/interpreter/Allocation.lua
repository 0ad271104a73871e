local function build(depth)
    if depth == 0 then return {false, false} end
    return {build(depth - 1), build(depth - 1)}
end

local function count(tree)
    if not tree[1] then return 1 end
    return 1 + count(tree[1]) + count(tree[2])
end

local kept, sum = build(14), 0
for _ = 1, 2000 do sum = sum + count(build(10)) end
print(sum + count(kept))
