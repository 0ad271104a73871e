local function item(weight) return {weight = weight, heavy = weight > 500} end

local function add(list, value)
    local node = {item = value}
    if list.head == nil then list.head = node else list.tail.next = node end
    list.tail = node
    list.size = list.size + 1
end

local function items(list)
    local node = list.head
    return function()
        if node == nil then return nil end
        local value = node.item
        node = node.next
        return value
    end
end

local function heavyWeight(list)
    local sum, node = 0, list.head
    while node do
        if node.item.heavy then sum = sum + node.item.weight end
        node = node.next
    end
    return sum
end

local function totalWeight(list)
    local sum = 0
    for value in items(list) do sum = sum + value.weight end
    return sum
end

local list = {size = 0}
for i = 0, 19999 do add(list, item(i * 7919 % 1000)) end
local checksum = list.size
for walk = 0, 149 do
    checksum = (checksum + heavyWeight(list) + walk) % 1000003
    checksum = (checksum + totalWeight(list)) % 1000003
end
print(checksum)
