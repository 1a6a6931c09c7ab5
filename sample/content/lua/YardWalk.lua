-- The walkers' Lua action, in the states "wander" and "sent" of the machine asset's controller "walker": it sets its
-- walker off when the state starts and finishes once the walker has arrived, so that the machine moves on to "rest".
local Yard = host.main.Yard
local RUNNING = host.keln.database.tree.CompStatus.RUNING

local YardWalk = {}

function YardWalk.new()
    local self = {}

    -- ctx is the action's context: ctx.action is this object, ctx.cpx the action's template (ctx.cpx.lua names this
    -- module), ctx.entity the walker, and ctx:SetStatus(n) sets the action's status. The state it runs in is the
    -- running state of the walker's only layer.
    function self:onEnter(ctx, data)
        self.state = ctx.entity.runtimeController:GetRunningStateAt(0).stateName
        local where = Yard.Walk(ctx.entity, self.state)
        self.who = where:match("^(%S+)")
        print("yard: " .. self.state .. ": " .. where)
        return RUNNING
    end

    function self:onUpdate(ctx, now)
        if not Yard.Arrived(ctx.entity) then return RUNNING end
        print("yard: " .. self.state .. ": " .. tostring(self.who) .. " arrived")
        return 0
    end

    function self:Dispose() end

    return self
end

return YardWalk
