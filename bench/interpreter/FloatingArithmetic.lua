local function escapeTime(cr, ci)
    local zr, zi, steps = 0.0, 0.0, 0
    while steps < 100 and zr * zr + zi * zi <= 4.0 do
        local next = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = next
        steps = steps + 1
    end
    return steps
end

local total = 0
for y = 0, 599 do
    for x = 0, 599 do total = total + escapeTime(x / 200.0 - 2.0, y / 300.0 - 1.0) end
end
print(total)
