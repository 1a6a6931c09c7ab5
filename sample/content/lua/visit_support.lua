-- A player back for another session: the login form holds the name and the password remembered by the last launch;
-- after the login the player opens support from the home screen, files a ticket for the character, and opens
-- support again until the staff's answer is there. The visit ends on that conversation.
local P = host.platform
local Player = require("VisitPlayer")

local TITLE = "Chưa nhận được quà Tân Thủ"
local BODY = "Tôi đã nhập mã TANTHU hôm qua nhưng chưa thấy 20 ngọc trong túi đồ của nhân vật."

local function field(root, path)
    local part = Player.part(root, path)
    return part and part.sceneObject:GetComponent(P.InputField)
end

-- The shown button below `root` whose caption is `caption`.
local function buttonCaptioned(root, caption)
    if root == nil or not P.Object.IsAlive(root) then return nil end
    for _, button in ipairs(root.sceneObject:GetComponentsInChildren(P.Button)) do
        local label = button.sceneObject:GetComponentInChildren(P.Text)
        if button.sceneObject.activeInHierarchy and label and label.text == caption then return button.transform end
    end
    return nil
end

local function clickCaptioned(root, caption)
    Player.click(Player.waitFor("the button \"" .. caption .. "\"", function() return buttonCaptioned(root(), caption) end))
end

-- The support overlay once it has read the list and drawn what it shows.
local function support()
    local shown = host.main.SupportTicketUI.instance
    return shown and not shown.busy and shown.right.childCount > 0 and shown or nil
end

-- The service acknowledges a new ticket at once; the staff's own answer leaves it waiting for the player.
local function answered(ticket)
    return ticket.status == "waiting_player"
end

return {run = function(done)
    Player.play(function()
        local overlay = function() return host.main.AccountLoginUI.instance end
        require("Main").start()
        Player.clickOn(overlay, "ServerForm/ServerGroup")
        Player.clickOn(overlay, "ServerForm/ServerViewport/ServerRows/Server_2")
        local name = field(overlay(), "Form/Username").text
        if name == "" or field(overlay(), "Form/Password").text == "" then
            error("the login form does not hold the last launch's name and password")
        end
        print("sample: the form holds " .. name .. " and the remembered password")
        Player.clickOn(overlay, "Form/Submit")

        local home = require("Home")
        local bar = function() return home.root and home.root.transform:Find("RightBar") end
        Player.clickOn(bar, "btnSupport")
        local ui = Player.waitFor("the support overlay", support)
        clickCaptioned(function() return ui end, "+ Gửi yêu cầu mới")
        clickCaptioned(function() return ui.right end, "Tài khoản")
        local inputs = ui.right.sceneObject:GetComponentsInChildren(P.InputField)
        Player.click(inputs[1].transform)
        Player.type(TITLE)
        Player.click(inputs[2].transform)
        Player.type(BODY)
        clickCaptioned(function() return ui.right end, "Gửi yêu cầu")
        local ticket = Player.waitFor(function() return "the new ticket, seeing " .. ui.message.text end, function()
            return support() and ui.selected and ui.tickets[1]
        end)
        print("sample: ticket " .. ticket.id .. " filed for character " .. tostring(ui.roleId))

        -- The staff answer in their own time: the player looks again now and then.
        local deadline = os.time() + 30
        while not answered(ui.tickets[1]) do
            if os.time() > deadline then error("the staff did not answer ticket " .. ticket.id) end
            Player.frames(30)
            clickCaptioned(function() return ui end, "X")
            Player.clickOn(bar, "btnSupport")
            ui = Player.waitFor("the support overlay", support)
        end
        print("sample: ticket " .. ui.tickets[1].id .. " answered: " .. ui.tickets[1].status_text)
        done()
    end)
end}
