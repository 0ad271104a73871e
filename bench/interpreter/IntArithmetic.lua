local x, sum = 1, 0
for i = 1, 3000000 do
    x = (x * 75 + 74) % 65537
    local a, b = x, i % 1000 + 1
    while b ~= 0 do
        a, b = b, a % b
    end
    sum = (sum * 3 + a - 1 + x) % 1000003
end
print(sum)
