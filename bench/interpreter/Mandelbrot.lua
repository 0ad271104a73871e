local size, checksum = 800, 0
for y = 0, size - 1 do
    local ci = 2.0 * y / size - 1.0
    local bits, count = 0, 0
    for x = 0, size - 1 do
        local cr = 2.0 * x / size - 1.5
        local zr, zi, tr, ti = 0.0, 0.0, 0.0, 0.0
        local iteration = 0
        while iteration < 50 and tr + ti <= 4.0 do
            zi = 2.0 * zr * zi + ci
            zr = tr - ti + cr
            tr = zr * zr
            ti = zi * zi
            iteration = iteration + 1
        end
        bits = bits * 2 + (tr + ti <= 4.0 and 1 or 0)
        count = count + 1
        if count == 8 or x == size - 1 then
            checksum = (checksum * 31 + bits) % 1000003
            bits, count = 0, 0
        end
    end
end
print(checksum)
