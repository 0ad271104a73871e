local Square, Strip, Frame = {}, {}, {}
Square.__index, Strip.__index, Frame.__index = Square, Strip, Frame

function Square:area() return self.side * self.side end
function Strip:area() return self.length * 2 end
function Frame:area() return self.side * 4 - 4 end

local shapes, sum = {}, 0
for i = 1, 90 do
    shapes[i] = i % 3 == 0 and setmetatable({side = i}, Square)
        or i % 3 == 1 and setmetatable({length = i}, Strip)
        or setmetatable({side = i}, Frame)
end
for _ = 1, 200000 do
    for i = 1, 90 do sum = sum + shapes[i]:area() end
    sum = sum % 1000003
end
print(sum)
