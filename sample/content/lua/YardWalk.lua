-- The walkers' Lua action, in the states "wander" and "sent" of the machine asset's controller "walker": it sets its
-- walker off when the state starts and finishes once the walker has arrived, so that the machine moves on to "rest".
local Yard = host.main.Yard
local RUNNING = host.keln.database.tree.CompStatus.RUNING

local YardWalk = {}

function YardWalk.new()
    local self = {}

    function self:onEnter(ctx, data)
        local where = Yard.Walk(ctx.entity, ctx.state)
        self.who = where:match("^(%S+)")
        print("yard: " .. ctx.state .. ": " .. where)
        return RUNNING
    end

    function self:onUpdate(ctx, now)
        if not Yard.Arrived(ctx.entity) then return RUNNING end
        print("yard: " .. ctx.state .. ": " .. tostring(self.who) .. " arrived")
        return 0
    end

    function self:Dispose() end

    return self
end

return YardWalk
