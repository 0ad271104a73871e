local bounces = 0

local function advance(p)
    while p do
        p.x = p.x + p.dx
        p.y = p.y + p.dy
        if p.x < 0 or p.x > 1000 then
            p.dx = -p.dx
            bounces = bounces + 1
        end
        if p.y < 0 or p.y > 1000 then
            p.dy = -p.dy
            bounces = bounces + 1
        end
        p.heat = p.heat + 0.25
        p = p.next
    end
end

local first
for i = 1, 100 do
    first = {x = i * 7, y = i * 3, dx = i % 13 + 1, dy = i % 7 + 1, heat = 0.0, next = first}
end
for _ = 1, 100000 do advance(first) end
print(bounces + first.x + first.y + math.floor(first.heat))
