local words, hash = {"alpha", "beta", "gamma", "delta", "epsilon"}, 0
for line = 1, 40000 do
    local pieces = {}
    for i = 1, 20 do pieces[i] = words[(line + i) % 5 + 1] .. (line + i) .. " " end
    local text = table.concat(pieces)
    local tail = text:sub((text:find("delta", 1, true)))
    for i = 1, #tail do hash = (hash * 31 + tail:byte(i)) % 1000003 end
end
print(hash)
