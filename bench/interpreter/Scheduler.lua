local function class(parent)
    local c = {}
    c.__index = c
    if parent then setmetatable(c, {__index = parent}) end
    return c
end

local function queue() return {first = nil, last = nil, length = 0} end

local function enqueue(q, packet)
    packet.link = nil
    if q.length == 0 then q.first = packet else q.last.link = packet end
    q.last = packet
    q.length = q.length + 1
end

local function dequeue(q)
    local packet = q.first
    q.first = packet.link
    q.length = q.length - 1
    if q.length == 0 then q.last = nil end
    return packet
end

local Task = class()
function Task.init(self, id, priority)
    self.id, self.priority, self.inbox = id, priority, queue()
    return self
end
function Task:isReady() return self.inbox.length > 0 end

local Producer = class(Task)
function Producer.new(id, priority, targets, quota)
    local self = Task.init(setmetatable({}, Producer), id, priority)
    self.targets, self.made, self.quota = targets, 0, quota
    return self
end
function Producer:isReady() return self.made < self.quota end
function Producer:run(scheduler)
    local packet = {origin = self.id, value = self.made * 13 % 101, hops = 0}
    scheduler:send(packet, self.targets[self.made % #self.targets + 1])
    self.made = self.made + 1
end

local Relay = class(Task)
function Relay.init(self, id, priority, next, sink, factor)
    Task.init(self, id, priority)
    self.next, self.sink, self.factor = next, sink, factor
    return self
end
function Relay.new(id, priority, next, sink, factor)
    return Relay.init(setmetatable({}, Relay), id, priority, next, sink, factor)
end
function Relay:transform(value) return (value * self.factor + self.id) % 1009 end
function Relay:run(scheduler)
    local packet = dequeue(self.inbox)
    packet.value = self:transform(packet.value)
    packet.hops = packet.hops + 1
    scheduler:send(packet, packet.hops < 6 and self.next or self.sink)
end

local DoublingRelay = class(Relay)
function DoublingRelay.new(id, priority, next, sink)
    return Relay.init(setmetatable({}, DoublingRelay), id, priority, next, sink, 2)
end
function DoublingRelay:transform(value) return Relay.transform(self, value) * 2 % 1009 end

local Sink = class(Task)
function Sink.new(id, priority)
    local self = Task.init(setmetatable({}, Sink), id, priority)
    self.total = 0
    return self
end
function Sink:run()
    local packet = dequeue(self.inbox)
    self.total = (self.total * 7 + packet.value + packet.origin * packet.hops) % 1000003
end

local Scheduler = class()
function Scheduler.new(tasks) return setmetatable({tasks = tasks, switches = 0}, Scheduler) end
function Scheduler:send(packet, target) enqueue(self.tasks[target + 1].inbox, packet) end
function Scheduler:step()
    local chosen = nil
    local tasks = self.tasks
    for i = 1, #tasks do
        local task = tasks[i]
        if task:isReady() and (chosen == nil or task.priority > chosen.priority) then chosen = task end
    end
    if chosen == nil then return false end
    chosen:run(self)
    self.switches = self.switches + 1
    return true
end

local checksum = 0
for round = 0, 1 do
    local sink = Sink.new(7, 1)
    local scheduler = Scheduler.new({
        Producer.new(0, 2, {2, 3, 4}, 20000 + round),
        Producer.new(1, 2, {5, 6}, 15000),
        Relay.new(2, 3, 3, 7, 3),
        Relay.new(3, 4, 4, 7, 5),
        DoublingRelay.new(4, 5, 5, 7),
        Relay.new(5, 4, 6, 7, 7),
        DoublingRelay.new(6, 3, 2, 7),
        sink,
    })
    while scheduler:step() do end
    checksum = (checksum + sink.total + scheduler.switches) % 1000003
end
print(checksum)
