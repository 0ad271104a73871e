local function countPrimes(composite, limit)
    for i = 1, limit do composite[i] = false end
    local count = 0
    for i = 2, limit do
        if not composite[i] then
            count = count + 1
            for multiple = i + i, limit, i do composite[multiple] = true end
        end
    end
    return count
end

local function sort(values, count)
    for i = 2, count do
        local value, j = values[i], i - 1
        while j >= 1 and values[j] > value do
            values[j + 1] = values[j]
            j = j - 1
        end
        values[j + 1] = value
    end
end

local composite, values, sum = {}, {}, 0
for round = 1, 100 do
    for i = 1, 800 do values[i] = (i * 7919 + round * i) % 1009 end
    sort(values, 800)
    sum = sum + countPrimes(composite, 50000) + values[round]
end
print(sum)
