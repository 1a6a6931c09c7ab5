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
    -- What the device keeps between launches: the release that ran last, and how many launches there were.
    local kept = host.keln.LocalData
    kept.WriteString("sample.release", tostring(host.main.GameActivity.version()))
    kept.WriteInt("sample.launches", kept.ReadInt("sample.launches", 0) + 1)
end

-- After the update: the login screen in place of the release's card, and the home screen once the player is in.
function Main.start()
    local card = host.platform.SceneObject.Find("Screen")
    if card then card:SetActive(false) end
    host.main.AccountLoginUI.Open(function() require("Home").open() end)
end

-- A run without a window names one visit: the module "visit_<name>" opens its screen, drives it, and calls `done` when
-- the screen is ready to be seen; the run ends two frames later.
function Main.visit(name)
    local module = "visit_" .. tostring(name)
    local found, visit = pcall(require, module)
    -- Only a module that no loader has is a visit that is not there. What the visit's own file raises is its error,
    -- and is shown as it is.
    if not found and not tostring(visit):find("module '" .. module .. "' not found", 1, true) then
        error(visit, 0)
    end
    if not found then
        error("sample: there is no visit \"" .. tostring(name) .. "\"")
    end
    if type(visit) ~= "table" or type(visit.run) ~= "function" then
        error("sample: " .. module .. " returns no table with a function run")
    end
    print("sample: visit " .. name)
    visit.run(function()
        print("sample: visit " .. name .. " done")
        host.main.GameActivity.EndVisit()
    end)
end

function Main.onLevelWasLoaded(level) end

function Main.onApplicationQuit()
    print("Main.onApplicationQuit")
end

return Main
