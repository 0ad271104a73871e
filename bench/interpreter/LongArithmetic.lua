local x, sum = 1, 0
for i = 1, 15000000 do
    x = x * 48271 % 2147483647
    sum = sum + x * 1000 - i
    if sum > 1000000000000000 then sum = sum - 1000000000000000 end
end
print(string.format("%.0f", sum))
