local Parser = {}
Parser.__index = Parser

function Parser.new(text) return setmetatable({text = text, position = 1, checksum = 0}, Parser) end

function Parser:peek() return self.text:sub(self.position, self.position) end

function Parser:skipSpaces()
    while self:peek() == " " do self.position = self.position + 1 end
end

function Parser:parseValue()
    self:skipSpaces()
    local next = self:peek()
    if next == "{" then
        self:parseObject()
    elseif next == "[" then
        self:parseArray()
    elseif next == "\"" then
        self:parseString()
    else
        self:parseNumber()
    end
end

function Parser:parseObject()
    self.position = self.position + 1
    self:skipSpaces()
    if self:peek() == "}" then
        self.position = self.position + 1
        return
    end
    while true do
        self:skipSpaces()
        local key = self:parseString()
        self:skipSpaces()
        self.position = self.position + 1
        self:parseValue()
        if key == "id" then self.checksum = (self.checksum + 7) % 1000003 end
        self:skipSpaces()
        local separator = self:peek()
        self.position = self.position + 1
        if separator == "}" then return end
    end
end

function Parser:parseArray()
    self.position = self.position + 1
    self:skipSpaces()
    if self:peek() == "]" then
        self.position = self.position + 1
        return
    end
    while true do
        self:parseValue()
        self:skipSpaces()
        local separator = self:peek()
        self.position = self.position + 1
        if separator == "]" then return end
    end
end

function Parser:parseString()
    self.position = self.position + 1
    local start = self.position
    while self:peek() ~= "\"" do self.position = self.position + 1 end
    local value = self.text:sub(start, self.position - 1)
    self.position = self.position + 1
    self.checksum = (self.checksum + #value) % 1000003
    return value
end

function Parser:parseNumber()
    local value = 0
    while true do
        local digit = self.text:byte(self.position)
        if digit < 48 or digit > 57 then break end
        value = (value * 10 + (digit - 48)) % 1000003
        self.position = self.position + 1
    end
    self.checksum = (self.checksum * 3 + value) % 1000003
end

local function document()
    local colours, pieces = {"red", "green", "blue"}, {"["}
    for i = 0, 199 do
        if i > 0 then pieces[#pieces + 1] = ", " end
        pieces[#pieces + 1] = "{\"id\": " .. (i * 37) .. ", \"name\": \"item" .. i .. "\", \"tags\": [\"" ..
            colours[i % 3 + 1] .. "\", \"" .. colours[(i + 1) % 3 + 1] .. "\"], \"values\": [" ..
            i .. ", " .. (i * 2 % 100) .. ", 12345], \"empty\": {}}"
    end
    pieces[#pieces + 1] = "]"
    return table.concat(pieces)
end

local text, checksum = document(), 0
for _ = 1, 200 do
    local parser = Parser.new(text)
    parser:parseValue()
    checksum = (checksum + parser.checksum) % 1000003
end
print(checksum)
