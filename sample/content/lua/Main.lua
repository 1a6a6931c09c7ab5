-- The game's script entry: the host calls main() once, and keeps the two callbacks.
local xlang = require("xlang")
local xserver = require("xserver")

local Main = {}

function Main.main()
    xlang.init("en")
    -- The word filter of the language, from its word list in the catalogue (one zlib stream, as packed).
    local words = host.keln.cpp.CppSensitive
    words.Load(host.keln.lang.XLang.GetSenstivieFile("en"), true)
    print("Main.main: " .. xlang.get("title") .. ", server mode " .. tostring(xserver.mode) .. ", filtered: "
        .. words.Censor("no heck"))
end

function Main.onLevelWasLoaded(level) end

function Main.onApplicationQuit()
    print("Main.onApplicationQuit")
end

return Main
