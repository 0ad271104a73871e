local sin, abs, floor, min, max = math.sin, math.abs, math.floor, math.min, math.max
local FFT_SIZE, SOR_SIZE, SPARSE_SIZE, SPARSE_NONZEROS, LU_SIZE = 1024, 100, 1000, 5000, 100

-- Arrays are indexed from 0, as the Java twin's are.
local Random = {}
Random.__index = Random
function Random.new(seed) return setmetatable({seed = seed}, Random) end
function Random:nextDouble()
    self.seed = self.seed * 16807 % 2147483647
    return self.seed / 2147483647.0
end
function Random:randomVector(n)
    local vector = {}
    for i = 0, n - 1 do vector[i] = self:nextDouble() end
    return vector
end
function Random:randomMatrix(m, n)
    local matrix = {}
    for i = 0, m - 1 do matrix[i] = self:randomVector(n) end
    return matrix
end

local function log2(n)
    local log, k = 0, 1
    while k < n do
        log = log + 1
        k = k * 2
    end
    return log
end

local function bitReverse(data, n)
    local j = 0
    for i = 0, n - 2 do
        local ii, jj, k = i * 2, j * 2, floor(n / 2)
        if i < j then
            local tmpReal, tmpImag = data[ii], data[ii + 1]
            data[ii] = data[jj]
            data[ii + 1] = data[jj + 1]
            data[jj] = tmpReal
            data[jj + 1] = tmpImag
        end
        while k <= j do
            j = j - k
            k = floor(k / 2)
        end
        j = j + k
    end
end

local function transformInternal(data, n, direction)
    if n == 1 then return end
    local logn = log2(n)
    bitReverse(data, n)
    local dual = 1
    for _ = 0, logn - 1 do
        local wReal, wImag = 1.0, 0.0
        local theta = 2.0 * direction * math.pi / (2.0 * dual)
        local s = sin(theta)
        local t = sin(theta / 2.0)
        local s2 = 2.0 * t * t
        for b = 0, n - 1, 2 * dual do
            local i, j = 2 * b, 2 * (b + dual)
            local wdReal, wdImag = data[j], data[j + 1]
            data[j] = data[i] - wdReal
            data[j + 1] = data[i + 1] - wdImag
            data[i] = data[i] + wdReal
            data[i + 1] = data[i + 1] + wdImag
        end
        for a = 1, dual - 1 do
            local tmpReal = wReal - s * wImag - s2 * wReal
            local tmpImag = wImag + s * wReal - s2 * wImag
            wReal, wImag = tmpReal, tmpImag
            for b = 0, n - 1, 2 * dual do
                local i, j = 2 * (b + a), 2 * (b + a + dual)
                local z1Real, z1Imag = data[j], data[j + 1]
                local wdReal = wReal * z1Real - wImag * z1Imag
                local wdImag = wReal * z1Imag + wImag * z1Real
                data[j] = data[i] - wdReal
                data[j + 1] = data[i + 1] - wdImag
                data[i] = data[i] + wdReal
                data[i + 1] = data[i + 1] + wdImag
            end
        end
        dual = dual * 2
    end
end

local function inverse(data, n)
    transformInternal(data, n, 1)
    local norm = 1 / n
    for i = 0, 2 * n - 1 do data[i] = data[i] * norm end
end

local function sorExecute(omega, g, m, n, cycles)
    local omegaOverFour, oneMinusOmega = omega * 0.25, 1.0 - omega
    for _ = 1, cycles do
        for i = 1, m - 2 do
            local gi, gim1, gip1 = g[i], g[i - 1], g[i + 1]
            for j = 1, n - 2 do
                gi[j] = omegaOverFour * (gim1[j] + gip1[j] + gi[j - 1] + gi[j + 1]) + oneMinusOmega * gi[j]
            end
        end
    end
end

local function matmult(m, y, values, row, column, x, cycles)
    for _ = 1, cycles do
        for r = 0, m - 1 do
            local sum = 0.0
            for i = row[r], row[r + 1] - 1 do sum = sum + x[column[i]] * values[i] end
            y[r] = sum
        end
    end
end

local function factor(n, a, pivot)
    for j = 0, n - 1 do
        local jp = j
        local t = abs(a[j][j])
        for i = j + 1, n - 1 do
            local ab = abs(a[i][j])
            if ab > t then
                jp = i
                t = ab
            end
        end
        pivot[j] = jp
        if a[jp][j] == 0 then return 1 end
        if jp ~= j then a[j], a[jp] = a[jp], a[j] end
        if j < n - 1 then
            local recp = 1.0 / a[j][j]
            for k = j + 1, n - 1 do a[k][j] = a[k][j] * recp end
            for ii = j + 1, n - 1 do
                local aii, aj = a[ii], a[j]
                local aiiJ = aii[j]
                for jj = j + 1, n - 1 do aii[jj] = aii[jj] - aiiJ * aj[jj] end
            end
        end
    end
    return 0
end

local function scaled(value) return floor(value * 1e6 + 0.5) end

local function sum(vector, n)
    local total = 0
    for i = 0, n - 1 do total = total + vector[i] end
    return total
end

local function fft(cycles)
    local data = Random.new(101):randomVector(2 * FFT_SIZE)
    for _ = 1, cycles do
        transformInternal(data, FFT_SIZE, -1)
        inverse(data, FFT_SIZE)
    end
    return scaled(sum(data, 2 * FFT_SIZE))
end

local function sor(cycles)
    local g = Random.new(102):randomMatrix(SOR_SIZE, SOR_SIZE)
    sorExecute(1.25, g, SOR_SIZE, SOR_SIZE, cycles)
    local total = 0
    for i = 0, SOR_SIZE - 1 do total = total + sum(g[i], SOR_SIZE) end
    return scaled(total)
end

local function monteCarlo(samples)
    local random, count = Random.new(103), 0
    for _ = 1, samples do
        local x = random:nextDouble()
        local y = random:nextDouble()
        if x * x + y * y <= 1.0 then count = count + 1 end
    end
    return count
end

local function sparse(cycles)
    local random = Random.new(104)
    local x = random:randomVector(SPARSE_SIZE)
    local y, row, column, values = {}, {[0] = 0}, {}, {}
    local perRow = floor(SPARSE_NONZEROS / SPARSE_SIZE)
    for r = 0, SPARSE_SIZE - 1 do
        local rowStart = r * perRow
        row[r + 1] = rowStart + perRow
        local step = max(floor(r / perRow), 1)
        for i = 0, perRow - 1 do
            column[rowStart + i] = i * step
            values[rowStart + i] = random:nextDouble()
        end
    end
    matmult(SPARSE_SIZE, y, values, row, column, x, cycles)
    return scaled(sum(y, SPARSE_SIZE))
end

local function lu(cycles)
    local a = Random.new(105):randomMatrix(LU_SIZE, LU_SIZE)
    local factored, pivot, pivots = {}, {}, 0
    for i = 0, LU_SIZE - 1 do factored[i] = {} end
    for _ = 1, cycles do
        for i = 0, LU_SIZE - 1 do
            local from, into = a[i], factored[i]
            for j = 0, LU_SIZE - 1 do into[j] = from[j] end
        end
        pivots = pivots + factor(LU_SIZE, factored, pivot)
        for j = 0, LU_SIZE - 1 do pivots = pivots + pivot[j] end
    end
    local total = 0
    for i = 0, LU_SIZE - 1 do total = total + sum(factored[i], LU_SIZE) end
    return scaled(total) + pivots
end

local chosen = arg[1] or "all"
local all = chosen == "all"
local function show(value) print(string.format("%d", value)) end
if all or chosen == "fft" then show(fft(300)) end
if all or chosen == "sor" then show(sor(500)) end
if all or chosen == "montecarlo" then show(monteCarlo(2000000)) end
if all or chosen == "sparse" then show(sparse(2000)) end
if all or chosen == "lu" then show(lu(60)) end
