-- The yard, seen from above: walkers walk nav-mesh paths around its walls and round each other. Four run the machine
-- asset's controller "walker" (its walking states are the Lua action YardWalk), the warden runs the behaviour tree
-- "warden", and a click on the yard sends Ash there. `open(ready)` builds the screen, loads the yard's files through
-- the catalogue and calls `ready(yard)` once the walkers are out; `close()` takes it all away again.
local P = host.platform
local T = host.keln.utils.tween

local YardScreen = {}

local INK = P.Color(0.84, 0.86, 0.9, 1)
local DIM = P.Color(0.55, 0.6, 0.67, 1)
local GROUND = P.Color(0.07, 0.08, 0.1, 1)

local screen -- the open yard, or nil

local function V2(x, y) return P.Vector2(x, y) end

local function after(seconds, action)
    T.TweenLite_Single.Obtain():SetDuration(seconds):OnComplete(action):Play()
end

-- Calls `action` once `ready()` holds, looking again every 50 ms of game time.
local function when(ready, action)
    if ready() then return action() end
    after(0.05, function() when(ready, action) end)
end

-- A rectangle stretched over `parent`, inset by left, bottom, right and top.
local function area(name, parent, left, bottom, right, top)
    local rect = P.RectTransform.Create(name, parent)
    rect.anchorMin, rect.anchorMax = V2(0, 0), V2(1, 1)
    rect.offsetMin, rect.offsetMax = V2(left or 0, bottom or 0), V2(-(right or 0), -(top or 0))
    return rect
end

-- One line of text along the top (`top` set) or the bottom edge of `parent`.
local function line(parent, text, size, color, top, bottom)
    local rect = P.RectTransform.Create("Label", parent)
    if top then
        rect.anchorMin, rect.anchorMax, rect.pivot = V2(0, 1), V2(1, 1), V2(0, 1)
        rect.anchoredPosition = V2(20, -top)
    else
        rect.anchorMin, rect.anchorMax, rect.pivot = V2(0, 0), V2(1, 0), V2(0, 0)
        rect.anchoredPosition = V2(20, bottom)
    end
    rect.sizeDelta = V2(-40, size + 10)
    local words = rect.sceneObject:AddComponent(P.Text)
    words.font = P.Font.BuiltIn()
    words.fontSize = size
    words.alignment = P.TextAnchor.MiddleLeft
    words.color = color
    words.raycastTarget = false
    words.text = text
    return words
end

local function build()
    local root = P.RectTransform.Create("Yard")
    local canvas = root.sceneObject:AddComponent(P.Canvas)
    canvas.renderMode = P.RenderMode.Overlay
    canvas.sortingOrder = 10
    local scaler = root.sceneObject:AddComponent(P.CanvasScaler)
    scaler.scaleMode = P.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = V2(1280, 720)
    scaler.matchWidthOrHeight = 1
    if not P.EventSystem.current then root.sceneObject:AddComponent(P.EventSystem) end
    root.sceneObject:AddComponent(P.CanvasRaycaster)

    local ground = area("Ground", root).sceneObject:AddComponent(P.Image)
    ground.color = GROUND
    line(root, "Keln yard", 20, INK, 12)
    line(root, "Ash, Birch, Cedar and Dune run the machine \"walker\": wander (Lua action YardWalk), rest, wander again. "
        .. "The warden runs the tree \"warden\" round four posts.", 13, DIM, 40)
    line(root, "Paths come from the nav mesh; walkers steer round walls and each other. A click sends Ash there.", 13,
        DIM, nil, 10)
    local view = area("Map", root, 20, 40, 20, 66).sceneObject:AddComponent(host.main.YardView)

    local yard = { root = root, view = view }
    -- A click on the yard position (x, z), fed to the yard's own click handler as the pointer would be.
    function yard.click(x, z)
        local pointer = P.PointerEvent()
        pointer.position = view:ScreenPointOf(x, z)
        view:OnPointerClick(pointer)
    end
    return yard
end

function YardScreen.open(ready)
    if screen then return ready(screen) end
    screen = build()
    screen.view:Open()
    when(function() return screen.view.ready or screen.view.failure ~= "" end, function()
        if not screen.view.ready then error("yard: " .. screen.view.failure) end
        print("yard: open, " .. screen.view.walkerCount .. " walkers")
        ready(screen)
    end)
end

function YardScreen.close()
    if not screen then return end
    P.Object.Destroy(screen.root.sceneObject)
    screen = nil
end

YardScreen.after = after
return YardScreen
