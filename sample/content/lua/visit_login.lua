-- A new player: chooses a server in the list, registers a name and a password, and logs in with the password
-- remembered. Every step is a click through hit-testing or typed text; the visit ends on the home screen.
local P = host.platform
local Player = require("VisitPlayer")

-- A name of its own for each run, as the service keeps its accounts.
local NAME = "lan_" .. os.time()
local PASSWORD = "Mật khẩu Rồng 7"

return {run = function(done)
    Player.play(function()
        local overlay = function() return host.main.AccountLoginUI.instance end
        local message = function() return Player.textOf(overlay(), "Form/Message") end
        require("Main").start()
        Player.clickOn(overlay, "ServerForm/ServerGroup")
        Player.clickOn(overlay, "ServerForm/ServerViewport/ServerRows/Server_2")
        print("sample: chose " .. Player.textOf(overlay(), "Form/Title"))

        Player.clickOn(overlay, "Form/SwitchMode")
        -- The field may hold the name of an earlier login: it is replaced.
        Player.clickOn(overlay, "Form/Username")
        Player.chord(P.Key.LeftControl, P.Key.A)
        Player.type(NAME)
        Player.press(P.Key.Tab)
        Player.type(PASSWORD)
        Player.press(P.Key.Tab)
        Player.type(PASSWORD)
        Player.clickOn(overlay, "Form/Submit")
        Player.waitFor(function() return "the registration, seeing " .. tostring(message()) end, function() return message() == "Đăng ký thành công. Hãy đăng nhập." end)
        print("sample: registered " .. NAME)

        Player.clickOn(overlay, "Form/Password")
        Player.type(PASSWORD)
        -- The toggle may still be on from an earlier login.
        if not overlay().rememberPassword.isOn then Player.clickOn(overlay, "Form/RememberPassword/Box") end
        if not overlay().rememberPassword.isOn then error("the password is not to be remembered") end
        Player.clickOn(overlay, "Form/Submit")
        local home = require("Home")
        Player.waitFor("the home screen with the server's name", function()
            return home.root and home.accountLine.text:find("Rồng Lửa", 1, true)
        end)
        print("sample: logged in as " .. NAME .. " with the password remembered")
        -- The announcements open over the home screen and close again.
        local bar = function() return home.root.transform:Find("RightBar") end
        Player.clickOn(bar, "btnAnnounce")
        print("sample: announced " .. Player.waitFor("the announcement", function()
            local body = Player.textOf(home.root, "Announcement/Body")
            return body ~= "Đang tải…" and body
        end))
        Player.clickOn(bar, "btnAnnounce")
        if Player.part(home.root, "Announcement") then error("the announcement stays open") end
        -- Each of the game's other screens opens in place of the home screen, and leads back to it.
        for _, door in ipairs({"btnGallery", "btnYard"}) do
            if home.root.transform:Find(door) then
                Player.clickOn(function() return home.root end, door)
                Player.clickOn(function() return P.SceneObject.Find("HomeBack") end, "btnHome")
                Player.waitFor("the home screen again", function() return home.root.activeInHierarchy end)
                print("sample: went through " .. door .. " and back")
            end
        end
        done()
    end)
end}
