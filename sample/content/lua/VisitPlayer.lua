-- Plays screens as a player would, for the visits: a script runs as a coroutine, one step a frame, and reaches the
-- screens only through input injected as a window injects it, so every press goes through hit-testing and every
-- letter through the focused field.
local P = host.platform
local inject = P.InjectInput

local VisitPlayer = {}

-- How long a step may wait for a screen, in seconds of the wall clock.
local PATIENCE = 30

local running = {}
local ticking = false

local function tick()
    for index = #running, 1, -1 do
        local routine = running[index]
        local resumed, failure = coroutine.resume(routine)
        if not resumed then
            table.remove(running, index)
            error(debug.traceback(routine, failure), 0)
        elseif coroutine.status(routine) == "dead" then
            table.remove(running, index)
        end
    end
end

-- One frame.
function VisitPlayer.frame()
    coroutine.yield()
end

function VisitPlayer.frames(count)
    for _ = 1, count do coroutine.yield() end
end

-- Waits until `condition` gives a value other than nil or false, and returns it; `what` (a text, or a function that
-- gives one) says what never came.
function VisitPlayer.waitFor(what, condition)
    local deadline = os.time() + PATIENCE
    while true do
        local value = condition()
        if value then return value end
        if os.time() > deadline then
            error("the visit waited in vain for " .. (type(what) == "function" and what() or what), 2)
        end
        coroutine.yield()
    end
end

-- The control at `path` below `root` (a component or an object), or nil; only when it is shown.
function VisitPlayer.part(root, path)
    if root == nil or not P.Object.IsAlive(root) then return nil end
    local found = root.transform:Find(path)
    if found == nil or not found.sceneObject.activeInHierarchy then return nil end
    return found
end

function VisitPlayer.textOf(root, path)
    local part = VisitPlayer.part(root, path)
    local label = part and part.sceneObject:GetComponent(P.Text)
    return label and label.text or nil
end

-- The screen point at the centre of a control.
function VisitPlayer.centreOf(rect)
    local corners = rect:GetWorldCorners()
    return P.Vector2((corners[1].x + corners[3].x) / 2, (corners[1].y + corners[3].y) / 2)
end

-- A left click at the centre of a control: the mouse moves there and presses in one frame, and lets go in the next.
-- What the click selects takes the keyboard in the frame after.
function VisitPlayer.click(rect)
    inject.MouseMove(VisitPlayer.centreOf(rect))
    inject.MouseDown(P.PointerButton.Left)
    coroutine.yield()
    inject.MouseUp(P.PointerButton.Left)
    VisitPlayer.frames(2)
end

-- Waits for the control at `path` below what `root()` gives, and clicks it.
function VisitPlayer.clickOn(root, path)
    VisitPlayer.click(VisitPlayer.waitFor(path, function() return VisitPlayer.part(root(), path) end))
end

function VisitPlayer.type(text)
    inject.Text(text)
    coroutine.yield()
end

-- Keys held down together, in order, and let go in the opposite order.
function VisitPlayer.chord(...)
    local keys = {...}
    for _, key in ipairs(keys) do inject.KeyDown(key) end
    coroutine.yield()
    for index = #keys, 1, -1 do inject.KeyUp(keys[index]) end
    VisitPlayer.frames(2)
end

function VisitPlayer.press(key)
    inject.KeyDown(key)
    coroutine.yield()
    inject.KeyUp(key)
    VisitPlayer.frames(2)
end

-- Starts `script` as a coroutine that the frames drive, from the next frame on.
function VisitPlayer.play(script)
    if not ticking then
        ticking = true
        host.keln.TickerCenter.Add({Tick = function() tick() end})
    end
    running[#running + 1] = coroutine.create(script)
end

return VisitPlayer
