-- The game's script entry: the host calls main() once, and keeps the two callbacks.
local xlang = require("xlang")
local xserver = require("xserver")

local Main = {}

function Main.main()
    xlang.init("en")
    print("Main.main: " .. xlang.get("title") .. ", server mode " .. tostring(xserver.mode))
end

function Main.onLevelWasLoaded(level) end

function Main.onApplicationQuit()
    print("Main.onApplicationQuit")
end

return Main
