-- The game's home screen after a login: who plays on which server, the announcement button with the support button
-- beside it, and the doors to the gallery and the yard when the game has those screens.
local P = host.platform
local json = require("json")

local Home = {}

-- The sample has one character on every server.
Home.characterId = "9007199254740993"

local INK = P.Color(0.96, 0.91, 0.78, 1)
local DIM = P.Color(0.74, 0.68, 0.55, 1)
local GOLD = P.Color(0.66, 0.55, 0.32, 0.85)
local PANEL = P.Color(0.05, 0.045, 0.035, 0.92)
local BUTTON = P.Color(0.31, 0.24, 0.13, 1)

local font

local function rect(name, parent, x, y, width, height)
    local made = P.RectTransform.Create(name, parent)
    made.anchoredPosition = P.Vector2(x, y)
    made.sizeDelta = P.Vector2(width, height)
    return made
end

local function paint(target, colour, outline)
    local image = target.sceneObject:AddComponent(P.Image)
    image.color = colour
    if outline then
        local edge = target.sceneObject:AddComponent(P.Outline)
        edge.effectColor = GOLD
        edge.effectDistance = P.Vector2(1, -1)
    end
    return image
end

local function label(name, parent, x, y, width, height, text, size, colour)
    local line = rect(name, parent, x, y, width, height).sceneObject:AddComponent(P.Text)
    line.font = font
    line.richText = false
    line.fontSize = size
    line.color = colour or INK
    line.alignment = P.TextAnchor.MiddleCenter
    line.raycastTarget = false
    line.text = text
    return line
end

local function button(name, parent, x, y, width, height, caption, action, size)
    local place = rect(name, parent, x, y, width, height)
    paint(place, BUTTON, true)
    local made = place.sceneObject:AddComponent(P.Button)
    made.onClick:AddListener(action)
    label("Label", place, 0, 0, width - 8, height, caption, size or 20)
    return made
end

-- The screens that other parts of the game may add; a door shows only for one that is there.
local function screen(name)
    local found, module = pcall(require, name)
    if found and type(module) == "table" and type(module.open) == "function" then return module end
    return nil
end

-- An overlay canvas of its own, scaled to a height of 720 units, that takes clicks.
local function overlay(name, order)
    local object = P.SceneObject(name)
    local canvas = object:AddComponent(P.Canvas)
    canvas.renderMode = P.RenderMode.Overlay
    canvas.sortingOrder = order
    local scaler = object:AddComponent(P.CanvasScaler)
    scaler.scaleMode = P.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = P.Vector2(1280, 720)
    scaler.matchWidthOrHeight = 1
    object:AddComponent(P.CanvasRaycaster)
    return object
end

-- Shows a screen of the game in place of the home screen, with a way back above it.
local function enter(target)
    Home.root:SetActive(false)
    target.open(function()
        local back = overlay("HomeBack", 30000)
        -- In the top right corner, where the screens leave room.
        local place = button("btnHome", back.transform, -12, -6, 130, 36, "‹ Về sảnh", function()
            target.close()
            P.Object.Destroy(back)
            if Home.root and P.Object.IsAlive(Home.root) then Home.root:SetActive(true) end
        end, 17).transform
        place.anchorMin, place.anchorMax, place.pivot = P.Vector2(1, 1), P.Vector2(1, 1), P.Vector2(1, 1)
    end)
end

local function showAnnouncement()
    local shown = Home.announcement
    if shown then
        shown.sceneObject:SetActive(not shown.sceneObject.activeSelf)
        return
    end
    local panel = rect("Announcement", Home.root.transform, -40, 0, 560, 250)
    paint(panel, PANEL, true)
    label("Title", panel, 0, 90, 520, 40, "Thông báo", 26)
    local body = label("Body", panel, 0, -10, 500, 130, "Đang tải…", 20, DIM)
    body.wrap = true
    Home.announcement = panel
    host.main.AccountLoginUI.FetchDataPatch(function(text)
        if not P.Object.IsAlive(body) then return end
        local found, patch = pcall(json.decode, text)
        local welcome = found and type(patch) == "table" and type(patch.texts) == "table" and patch.texts.welcome
        body.text = type(welcome) == "string" and welcome or "Chưa có thông báo mới."
    end)
end

-- The name of the server with that id, from the service's list.
local function showServerName(line, account, serverId)
    host.main.AccountLoginUI.FetchPublic("/auth/servers", function(text)
        if not P.Object.IsAlive(line) then return end
        local found, list = pcall(json.decode, text)
        for _, item in ipairs(found and type(list) == "table" and type(list.items) == "table" and list.items or {}) do
            if item.id == serverId and type(item.name) == "string" then
                line.text = account .. " · " .. item.name
            end
        end
    end)
end

-- Opens the home screen after a login, on the server that the login chose.
function Home.open()
    Home.close()
    font = P.Font.BuiltIn()
    local serverId = host.main.AccountLoginUI.ConsumeSelectedLoginServer()
    local account = P.Preferences.GetString("LastLoginAccount")

    local root = overlay("Home", 100)
    Home.root = root

    local top = rect("TopBar", root.transform, 0, 0, 0, 84)
    top.anchorMin, top.anchorMax, top.pivot = P.Vector2(0, 1), P.Vector2(1, 1), P.Vector2(0.5, 1)
    paint(top, PANEL, true)
    label("Title", top, -330, 0, 520, 60, "Keln · Sảnh chính", 30)
    local who = label("Account", top, 330, 0, 520, 60, account .. " · máy chủ " .. serverId, 22, DIM)
    showServerName(who, account, serverId)
    Home.accountLine = who

    -- The column of buttons at the right edge: announcements, and support below them.
    local bar = rect("RightBar", root.transform, -20, -104, 130, 240)
    bar.anchorMin, bar.anchorMax, bar.pivot = P.Vector2(1, 1), P.Vector2(1, 1), P.Vector2(1, 1)
    local announce = button("btnAnnounce", bar, 0, -55, 110, 110, "Thông báo", showAnnouncement, 17)
    local placed = announce.transform
    placed.anchorMin, placed.anchorMax, placed.pivot = P.Vector2(0.5, 1), P.Vector2(0.5, 1), P.Vector2(0.5, 0.5)
    local support = host.main.SupportTicketUI
    if support then support.AttachButton(bar, serverId, Home.characterId) end

    local doors = {}
    for _, door in ipairs({{"GalleryScreen", "btnGallery", "Bộ sưu tập"}, {"YardScreen", "btnYard", "Sân nuôi"}}) do
        local target = screen(door[1])
        if target then doors[#doors + 1] = {target, door[2], door[3]} end
    end
    for index, door in ipairs(doors) do
        local target = door[1]
        button(door[2], root.transform, 260 * (index - (#doors + 1) / 2), -40, 240, 80, door[3],
               function() enter(target) end)
    end
    label("Welcome", root.transform, 0, 120, 900, 60, "Chào mừng, " .. account .. "!", 34)
    print("sample: home of " .. account .. " on server " .. serverId)
end

function Home.close()
    if Home.root and P.Object.IsAlive(Home.root) then P.Object.Destroy(Home.root) end
    Home.root, Home.announcement, Home.accountLine = nil, nil, nil
end

return Home
