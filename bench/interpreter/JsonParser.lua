local byte, sub, fmod = string.byte, string.sub, math.fmod

-- Values: numbers, strings, true, false, NULL, and tables {array = true, ...} or {keys = {...}, values = {...}}.
local NULL = {}
local LITERALS = {["true"] = true, ["false"] = false, ["null"] = NULL}
local CODES = {[true] = 1, [false] = 2}

local parseValue

local function skip(text, i)
    local c = byte(text, i)
    while c == 32 or c == 10 or c == 9 or c == 13 do
        i = i + 1
        c = byte(text, i)
    end
    return i
end

local function parseString(text, i)
    local close = i + 1
    while byte(text, close) ~= 34 do close = close + 1 end
    return sub(text, i + 1, close - 1), close + 1
end

local function parseNumber(text, i)
    local negative = byte(text, i) == 45
    if negative then i = i + 1 end
    local value, c = 0, byte(text, i)
    while c and c >= 48 and c <= 57 do
        value = value * 10 + (c - 48)
        i = i + 1
        c = byte(text, i)
    end
    return negative and -value or value, i
end

local function parseArray(text, i)
    local array = {array = true}
    i = skip(text, i + 1)
    if byte(text, i) == 93 then return array, i + 1 end
    while true do
        array[#array + 1], i = parseValue(text, i)
        i = skip(text, i)
        local c = byte(text, i)
        i = i + 1
        if c == 93 then return array, i end
    end
end

local function parseObject(text, i)
    local keys, values = {}, {}
    i = skip(text, i + 1)
    if byte(text, i) == 125 then return {keys = keys, values = values}, i + 1 end
    while true do
        local key
        key, i = parseString(text, skip(text, i))
        i = skip(text, i) + 1
        keys[#keys + 1] = key
        values[#values + 1], i = parseValue(text, i)
        i = skip(text, i)
        local c = byte(text, i)
        i = i + 1
        if c == 125 then return {keys = keys, values = values}, i end
    end
end

function parseValue(text, i)
    i = skip(text, i)
    local c = byte(text, i)
    if c == 123 then return parseObject(text, i) end
    if c == 91 then return parseArray(text, i) end
    if c == 34 then return parseString(text, i) end
    if c == 116 or c == 102 or c == 110 then
        local word = c == 102 and sub(text, i, i + 4) or sub(text, i, i + 3)
        return LITERALS[word], i + #word
    end
    return parseNumber(text, i)
end

local function checksum(value)
    local kind = type(value)
    if kind == "number" then return fmod(value, 1000003) end
    if kind == "string" then return #value * 31 + byte(value, 1) end
    if kind == "boolean" then return CODES[value] end
    if value == NULL then return 3 end
    if value.array then
        local sum = #value
        for i = 1, #value do sum = fmod(sum * 3 + checksum(value[i]), 1000003) end
        return sum
    end
    local sum, keys, values = 0, value.keys, value.values
    for i = 1, #keys do sum = fmod(sum + #keys[i] * 7 + checksum(values[i]), 1000003) end
    return sum
end

local function document(records)
    local parts = {"[\n"}
    for i = 0, records - 1 do
        if i > 0 then parts[#parts + 1] = ",\n" end
        parts[#parts + 1] = string.format(
            '  {"id": %d, "name": "record%d", "score": %d, "active": %s, "tags": ["t%d", "u%d"], "parent": %s}',
            i, i % 97, i * 37 % 1000 - 500, i % 3 == 0 and "true" or "false", i % 5, i % 7,
            i % 11 == 0 and "null" or string.format('{"ref": %d}', math.floor(i / 11)))
    end
    parts[#parts + 1] = "\n]\n"
    return table.concat(parts)
end

local text = document(2000)
local sum = 0
for round = 0, 9 do
    local value = parseValue(text, 1)
    sum = fmod(sum + checksum(value) + round, 1000003)
end
print(string.format("%d", sum))
