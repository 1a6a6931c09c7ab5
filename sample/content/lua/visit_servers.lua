-- The server list as a player first sees it after the update: the game opens the login screen, and the list shows
-- once the service has answered.
local Player = require("VisitPlayer")

return {run = function(done)
    Player.play(function()
        require("Main").start()
        local overlay = function() return host.main.AccountLoginUI.instance end
        Player.waitFor("the server list", function() return Player.part(overlay(), "ServerForm/ServerGroup") end)
        -- The player opens the group to see its servers.
        Player.clickOn(overlay, "ServerForm/ServerGroup")
        Player.waitFor("the servers of the group",
                       function() return Player.part(overlay(), "ServerForm/ServerViewport/ServerRows/Server_4") end)
        done()
    end)
end}
