-- The gallery's cells: one builder for each widget of the UI layer, in the order in which the grid shows them, and the
-- small helpers that they and the screen share. `GalleryScreen` lays the cells out and drives them.
local P = host.platform
local ui = host.keln.ui
local T = host.keln.utils.tween

local GalleryCells = {}

local INK = P.Color(0.84, 0.86, 0.9, 1)
local DIM = P.Color(0.55, 0.6, 0.67, 1)

local open -- the gallery whose cells are shown, or nil

local function V2(x, y) return P.Vector2(x, y) end

-- Calls `action` once `ready()` holds, looking again every 20 ms of game time.
local function when(ready, action)
    if ready() then return action() end
    T.TweenLite_Single.Obtain():SetDuration(0.02):OnComplete(function() when(ready, action) end):Play()
end

local function after(seconds, action)
    T.TweenLite_Single.Obtain():SetDuration(seconds):OnComplete(action):Play()
end

-- The tweens that `animate` started, stopped by `close()`: one left running would outlive the scripts that it calls
-- when they are reloaded.
local animations = {}

-- A value tweened from `from` to `to` over `seconds`, handed to `set` each frame while the gallery that started it
-- is open.
local function animate(from, to, seconds, set)
    local owner = open
    local tween = T.TweenLite_Single.Obtain():SetStartValue(from):SetEndValue(to):SetDuration(seconds)
        :OnExecute(function(value) if open and open == owner then set(value) end end)
    animations[tween] = true
    tween:OnComplete(function() animations[tween] = nil end)
    return tween:Play()
end

-- A rectangle under `parent`: stretched over it, or of `size` about its middle, moved by `offset`.
local function node(name, parent, size, offset)
    local rect = P.RectTransform.Create(name, parent)
    if size then
        rect.anchorMin, rect.anchorMax = V2(0.5, 0.5), V2(0.5, 0.5)
        rect.sizeDelta = size
        rect.anchoredPosition = offset or V2(0, 0)
    else
        rect.anchorMin, rect.anchorMax = V2(0, 0), V2(1, 1)
        rect.sizeDelta = V2(0, 0)
    end
    return rect
end

local function add(rect, kind)
    return rect.sceneObject:AddComponent(kind)
end

local function label(parent, text, size, color, height)
    local rect = node("Label", parent)
    rect.anchorMin, rect.anchorMax = V2(0, 0), V2(1, 0)
    rect.pivot = V2(0.5, 0)
    rect.sizeDelta, rect.anchoredPosition = V2(-8, height or 22), V2(0, 4)
    local words = add(rect, P.Text)
    words.font = P.Font.BuiltIn()
    words.fontSize = size or 13
    words.alignment = P.TextAnchor.MiddleCenter
    words.color = color or INK
    words.text = text
    return words
end

-- Each builder fills one cell's content area and may return a function that drives it as a player would.
local CELLS = {}
local function cell(title, build) CELLS[#CELLS + 1] = { title = title, build = build } end

local function image(area, sprite, kind)
    local picture = add(area, kind or ui.PImage_Dll.Runtime)
    picture.sprite = sprite
    return picture
end

-- Images -------------------------------------------------------------------------------------------------------------

cell("plain image", function(g, area)
    local picture = image(node("Gem", area, V2(64, 64)), g.sprite("gem"))
    picture.preserveAspect = true
end)

cell("sliced", function(g, area)
    local picture = image(node("Panel", area, V2(132, 64)), g.sprite("panel"), ui.ImageBase.Runtime)
    picture.type = P.ImageType.Sliced
end)

cell("tiled", function(g, area)
    local picture = image(node("Bricks", area, V2(124, 70)), g.sprite("tile"), ui.ImageBase.Runtime)
    picture.type = P.ImageType.Tiled
end)

local function radial(method, origin, sprite, size, amount)
    return function(g, area)
        local back = image(node("Back", area, size), g.sprite(sprite), ui.ImageBase.Runtime)
        back.color = P.Color(1, 1, 1, 0.18)
        local fill = image(node("Fill", area, size), g.sprite(sprite), ui.ImageBase.Runtime)
        fill.type = P.ImageType.Filled
        fill.fillMethod = method
        fill.fillOrigin = origin
        fill.fillAmount = 0
        return function() animate(0, amount, 0.8, function(value) fill.fillAmount = value end) end
    end
end

cell("radial 360 fill", radial(P.FillMethod.Radial360, 2, "gem", V2(64, 64), 0.7))
cell("radial 180 fill", radial(P.FillMethod.Radial180, 0, "vista", V2(72, 72), 0.6))
cell("radial 90 fill", radial(P.FillMethod.Radial90, 0, "vista", V2(72, 72), 0.55))

cell("sliced fill", function(g, area)
    local back = image(node("Track", area, V2(124, 20)), g.sprite("track"))
    back.type = P.ImageType.Sliced
    local bar = image(node("Bar", area, V2(124, 20)), g.sprite("bar"))
    bar.type = P.ImageType.Filled
    bar.fillMethod = P.FillMethod.Horizontal
    bar.useSlice = true
    bar:SetValue(0.05)
    return function() animate(0.05, 0.64, 0.8, function(value) bar:SetValue(value) end) end
end)

cell("repeated", function(g, area)
    local row = add(node("Chips", area, V2(124, 24)), ui.PRepeatImage_Dll.Runtime)
    row.sprite = g.sprite("chip")
    row.interval = 5
end)

cell("stars", function(g, area)
    local stars = add(node("Stars", area, V2(130, 28)), ui.PStar_Dll.Runtime)
    stars.sprite, stars.baseSprite = g.sprite("star_on"), g.sprite("star_off")
    stars:SetValue(3, 5)
end)

cell("star rating", function(g, area)
    local rating = add(node("Rating", area, V2(96, 64)), ui.UIStar_Dll.Runtime)
    rating.prefab = g.assets.starStyle
    rating.maxColumn = 3
    rating:SetValue(1, 6)
    return function() rating:SetValue(4, 6) end
end)

-- Shapes -------------------------------------------------------------------------------------------------------------

local function shape(g, area, size, sprite)
    local picture = add(node("Shape", area, size), ui.ShapeImage_Dll.Runtime)
    picture.sprite = g.sprite(sprite)
    return picture
end

cell("polygon fan", function(g, area)
    local hexagon = shape(g, area, V2(76, 76), "vista")
    hexagon.shape, hexagon.numEdge, hexagon.startAngle = ui.ImageShape.Round, 6, 90
    hexagon.fillAmount = 0
    return function() animate(0, 0.84, 0.8, function(value) hexagon.fillAmount = value end) end
end)

cell("ring", function(g, area)
    local ring = shape(g, area, V2(76, 76), "vista")
    ring.shape, ring.numEdge, ring.fillCenter, ring.thickness = ui.ImageShape.Round, 40, false, 12
    ring.fillAmount = 0
    return function() animate(0, 0.75, 0.8, function(value) ring.fillAmount = value end) end
end)

cell("rounded rectangle", function(g, area)
    local card = shape(g, area, V2(120, 72), "vista")
    card.shape, card.ellipse, card.preserveAspect = ui.ImageShape.RoundRect, V2(18, 18), false
end)

cell("skewed frame", function(g, area)
    local frame = shape(g, area, V2(96, 60), "bar")
    frame.shape, frame.fillCenter, frame.thickness = ui.ImageShape.Rect, false, 6
    frame.skew = V2(0.3, 0)
end)

cell("surround", function(g, area)
    -- A spotlight: the picture darkened all round the target, which stays clear.
    image(node("Vista", area, V2(120, 76)), g.sprite("vista"))
    local target = node("Target", area, V2(36, 36), V2(20, 8))
    local band = shape(g, area, V2(120, 76), "white")
    band.color = P.Color(0.03, 0.04, 0.06, 0.72)
    band.shape, band.surround = ui.ImageShape.Surround, target
end)

cell("polygon image", function(g, area)
    local octagon = add(node("Octagon", area, V2(76, 76)), ui.PPolyImage_Dll.Runtime)
    octagon.sprite = g.sprite("gem")
    octagon.shape, octagon.numEdge, octagon.startAngle = ui.ImageShape.Round, 8, 22.5
    local frame = add(node("Frame", area, V2(108, 80)), ui.PPolyImage_Dll.Runtime)
    frame.sprite = g.sprite("white")
    frame.color = DIM
    frame.shape, frame.fillCenter, frame.thickness, frame.keepAspect = ui.ImageShape.Rect, false, 3, false
end)

-- Input and motion ---------------------------------------------------------------------------------------------------

-- A sliced panel of 110 by 40 with a control of `kind` on it and a caption.
local function button(g, area, name, kind, caption)
    local rect = node(name, area, V2(110, 40))
    local face = image(rect, g.sprite("panel"))
    face.type = P.ImageType.Sliced
    return face, add(rect, kind), label(rect, caption, 13, DIM, 32)
end

cell("clickable", function(g, area)
    local _, clicker, words = button(g, area, "Buy", ui.PClickable_Dll.Runtime, "not clicked")
    local clicks = 0
    clicker:AddListener(function(name)
        clicks = clicks + 1
        words.text = name .. " clicked x" .. clicks
        words.color = INK
        print("gallery: " .. name .. " clicked " .. clicks)
    end)
    return function() clicker:OnSubmit(P.PointerEvent()) end
end)

cell("pressable", function(g, area)
    local face, presser, words = button(g, area, "Hold", ui.PPressable_Dll.Runtime, "released")
    presser:AddListener(function(name, down)
        words.text = down and "held down" or "released"
        face.color = down and P.Color(0.6, 0.9, 0.85, 1) or P.Color(1, 1, 1, 1)
    end)
    return function() presser:ManualInvoke(true) end
end)

cell("drag and drop", function(g, area)
    local slot = image(node("Slot", area, V2(56, 72), V2(30, 0)), g.sprite("slot"))
    slot.type = P.ImageType.Sliced
    local dropper = add(slot.rectTransform, ui.Dropable_Dll.Runtime)
    local home = image(node("Home", area, V2(50, 66), V2(-34, 0)), g.sprite("slot"))
    home.type, home.color = P.ImageType.Sliced, P.Color(1, 1, 1, 0.3)
    local card = image(node("Card", area, V2(44, 60), V2(-34, 0)), g.sprite("card"))
    local dragger = add(card.rectTransform, ui.Draggable_Dll.Runtime)
    dragger:SetValue(true)
    dropper:SetWorker(g.drags, function(drag) return drag.item == "card" end)
    dropper:AddListener(function(name, drag, status)
        if status == ui.DropStatus.Dropped then
            -- The game's answer to a drop: the card settles in the slot.
            card.rectTransform:SetParent(slot.rectTransform, P.Keep.Local)
            card.rectTransform.anchoredPosition = V2(0, 0)
            print("gallery: the card was dropped on the " .. string.lower(name))
        end
    end)
    return function()
        -- A drag from the card to the slot, handed to the drag system as the pointer would.
        local drag = ui.DragData()
        drag.item, drag.draggee, drag.status = "card", dragger, ui.DragStatus.Dragging
        local pointer = P.PointerEvent()
        -- On an overlay canvas, world x and y are the screen's.
        local corners = slot.rectTransform:GetWorldCorners()
        pointer.position = V2((corners[1].x + corners[3].x) / 2, (corners[1].y + corners[3].y) / 2)
        g.drags:ProcessDrag(pointer, dragger, drag)
        g.drags:HandleDragEnd(pointer, dragger, drag)
    end
end)

cell("tween: turn and scale", function(g, area)
    local rect = node("Spinner", area, V2(56, 56))
    image(rect, g.sprite("star_on"))
    local turn = ui.UITweenData()
    turn.parameter, turn.vector, turn.duration = ui.UITweenParameter.RotateZ, P.Vector3(0, 0, -360), 2.4
    turn.useLocal = true
    local grow = ui.UITweenData()
    grow.parameter, grow.vector, grow.duration = ui.UITweenParameter.ScaleX | ui.UITweenParameter.ScaleY,
        P.Vector3(1.3, 1.3, 1), 1.2
    local tween = add(rect, ui.UITween_Dll.Runtime)
    tween.datas = { turn, grow }
    return function() tween:Play() end
end)

cell("tween: fade and slide", function(g, area)
    local rect = node("Gem", area, V2(44, 44), V2(-36, 0))
    image(rect, g.sprite("gem"))
    add(rect, P.CanvasGroup)
    local slide = ui.UITweenData()
    slide.parameter, slide.vector, slide.duration = ui.UITweenParameter.X, P.Vector3(36, 0, 0), 1.6
    local fade = ui.UITweenData()
    fade.parameter, fade.value, fade.duration = ui.UITweenParameter.Alpha, 0.15, 1.6
    local tween = add(rect, ui.UITween_Dll.Runtime)
    tween.datas = { slide, fade }
    return function() tween:Play() end
end)

cell("slider", function(g, area)
    local slider = add(node("Volume", area, V2(124, 28)), ui.UISlider_Dll.Runtime)
    slider.prefab = g.assets.sliderStyle
    slider:SetRange(0, 100)
    slider.wholeNumbers = true
    slider.value = 10
    local words = label(area, "10", 13, DIM)
    slider:AddListener(function(name, value) words.text = name .. " " .. tostring(math.floor(value)) end)
    return function() animate(10, 72, 0.8, function(value) slider.value = value end) end
end)

cell("skin swap", function(g, area)
    -- The switcher shows its skin as it wakes, so it wakes only once it has its list.
    local rect = node("Skin", area, V2(70, 70))
    rect.sceneObject:SetActive(false)
    local skins = add(rect, ui.UIPrefabReplace_Dll.Runtime)
    skins.skinList = { g.assets.skinA, g.assets.skinB }
    skins.skinIndex = 0
    rect.sceneObject:SetActive(true)
    return function() skins.skinIndex = 1 end
end)

cell("colour group", function(g, area)
    local rect = node("Group", area, V2(124, 64))
    local group = add(rect, ui.UIColorGroup_Dll.Runtime)
    for index, name in ipairs({ "gem", "card", "star_on" }) do
        image(node(name, rect, V2(40, 40), V2((index - 2) * 42, 0)), g.sprite(name)).preserveAspect = true
    end
    return function()
        animate(0, 1, 0.8, function(t) group.color = P.Color(1, 1 - 0.35 * t, 1 - 0.5 * t, 1) end)
    end
end)

-- Data, numbers and loading ------------------------------------------------------------------------------------------

local function rows(area, count)
    local result = {}
    for index = 1, count do
        local rect = node("Row" .. index, area, V2(124, 20), V2(0, 24 * ((count + 1) / 2 - index)))
        result[index] = rect
    end
    return result
end

cell("option list", function(g, area)
    local options = ui.ProvideDataList()
    options.options = {
        ui.ProvideData("Sword", g.sprite("star_on")), ui.ProvideData("Shield", g.sprite("gem")),
        ui.ProvideData("Scroll", g.sprite("card")),
    }
    local places = rows(area, #options.options)
    for index, option in ipairs(options.options) do
        local icon = image(node("Icon", places[index], V2(18, 18), V2(-36, 0)), option.image)
        icon.preserveAspect = true
        local words = label(places[index], option.text, 13, INK, 20)
        words.rectTransform.offsetMin, words.rectTransform.offsetMax = V2(42, 0), V2(0, 20)
        words.alignment = P.TextAnchor.MiddleLeft
    end
end)

cell("data list", function(g, area)
    local shown = {}
    local places = rows(area, 3)
    for index = 1, 3 do shown[index] = label(places[index], "", 13, DIM, 20) end
    return function()
        -- Records from the game's data, listed with the index the provider gives each.
        local list = ui.DataProvider({ "gold 1,250", "gems 36", "keys 4" })
        for index = 0, list.Count - 1 do
            local item = list:Item(index)
            shown[index + 1].text = tostring(list:GetDataIndex(item)) .. ": " .. item
            shown[index + 1].color = INK
        end
    end
end)

local function number(g, area, mode, height, margin)
    local field = add(node("Number", area, V2(128, height)), ui.NumberField_Dll.Runtime)
    field.asset = g.assets.digits
    field.numFigures = 7
    field.useSeperator = true
    field.alignment = P.TextAlignment.Center
    field.changeMode = mode
    field.margin = V2(margin, margin)
    return field
end

cell("number: counting", function(g, area)
    local field = number(g, area, ui.NumberField_Dll.NumberChangeMode.CharByChar, 30, 0)
    field.charUpdataDuration = 2.5
    field.value = 0
    return function() field.value = 987654 end
end)

cell("number: rolling", function(g, area)
    -- A wheel: the glyphs above and below show faded in the margins.
    local field = number(g, area, ui.NumberField_Dll.NumberChangeMode.Roll, 44, 8)
    field.rollSpeed = 150
    field.value = 1200
    return function() field:SetValue(1200, 24680) end
end)

cell("icons: still, moving", function(g, area)
    -- Icons by their keys in the icon catalogue: a picture into the image, a sprite list into the movie clip.
    local still = node("Coin", area, V2(48, 48), V2(-30, 0))
    add(still, ui.PImage_Dll.Runtime).enabled = false
    local coin = add(still, ui.PIcon_Dll.Runtime)
    local moving = node("Spinner", area, V2(48, 48), V2(30, 0))
    add(moving, ui.PImage_Dll.Runtime).enabled = false
    local clip = add(moving, ui.PMovieClip_Dll.Runtime)
    clip.maxLoops, clip.autoPlay = -1, true
    local spinner = add(moving, ui.PIcon_Dll.Runtime)
    return function()
        coin.icon = "gallery_coin"
        spinner.icon = "gallery_spinner"
    end
end)

cell("language picture", function(g, area)
    local rect = node("Hello", area, V2(96, 56))
    add(rect, ui.PImage_Dll.Runtime)
    local picture = add(rect, ui.LangImage_Dll.Runtime)
    picture.icon = "gallery_hello"
end)

cell("large picture", function(g, area)
    local rect = node("Vista", area, V2(136, 68))
    add(rect, ui.OversizeImage_Dll.Runtime).preserveAspect = true
    -- The language's large picture, found by its short name and loaded by the widget itself.
    add(rect, ui.LangOversizeImage_Dll.Runtime).icon = "gallery_vista"
end)

-- Effects and modifiers ----------------------------------------------------------------------------------------------

cell("particles", function(g, area)
    local rect = node("Sparks", area, V2(10, 10))
    local system = add(rect, P.ParticleSystem)
    -- Records are copies: change one and give it back.
    local main = system.main
    main.startLifetime, main.startSpeed, main.startSize = { constant = 1.4 }, { constant = 34 }, { constant = 12 }
    main.maxParticles, main.loop = 15, true
    system.main = main
    local emission = system.emission
    emission.rateOverTime = { constant = 10 }
    system.emission = emission
    local shape = system.shape
    shape.shapeType, shape.radius = P.ShapeType.Circle, 6
    system.shape = shape
    local sparks = add(rect, ui.UIParticleSystem_Dll.Runtime)
    local material = P.Material(sparks.material)
    g.owned[#g.owned + 1] = material
    material.mainTexture = g.assets.spark
    sparks.material = material
    sparks.color = P.Color(1, 0.85, 0.5, 1)
    system:Play()
end)

cell("pixel dispersal", function(g, area)
    local cells = add(node("Vista", area, V2(72, 72), V2(-18, 0)), ui.PixelDisperImage_Dll.Runtime)
    cells.shader = P.Shader.Find("Keln/UI/PixelDisper")
    cells.pixels, cells.distance = V2(4, 4), V2(44, 6)
    cells.gradient, cells.mask = g.assets.ramp, g.assets.ramp
    cells.beginColor, cells.endColor = P.Color(1, 1, 1, 1), P.Color(0.9, 0.6, 0.4, 0)
    cells.sprite = g.sprite("vista")
    cells.ratio = 0
    cells:OnAnimationApplied()
    return function()
        animate(0, 0.42, 0.8, function(value)
            cells.ratio = value
            cells:OnAnimationApplied()
        end)
    end
end)

cell("ghost tail", function(g, area)
    local frame = image(node("Frame", area, V2(104, 64)), g.sprite("white"))
    frame.color = P.Color(0.13, 0.15, 0.19, 1)
    local tail = add(node("Tail", area, V2(104, 64)), ui.UIGhostTail_Dll.Runtime)
    tail.sprite = g.sprite("white")
    tail.color = P.Color(0.45, 0.85, 0.8, 1)
    tail.speed, tail.length, tail.thickness = 160, 120, 6
end)

cell("transparent mask", function(g, area)
    local picture = image(node("Vista", area, V2(76, 76)), g.sprite("vista"))
    local mask = add(picture.rectTransform, ui.PTransparentMask_Dll.Runtime)
    mask.enabled = false
    mask.sprite = g.sprite("mask")
    mask._default = P.Shader.Find("Keln/UI/TransparentMask")
    mask.enabled = true
end)

cell("flowing light", function(g, area)
    local bar = image(node("Bar", area, V2(124, 30)), g.assets.plate)
    local light = add(bar.rectTransform, ui.PFloatMaterial_Dll.Runtime)
    -- A band and a thinner one beside it, crossing once in two seconds; the stretched and shifted track keeps the
    -- band's whole sweep on the bar, so that it always shows.
    light.largeWidth, light.littleWidth, light.speed = 0.003, 0.001, 5
    light.widthRate, light.xOffset = 1, -0.5
    light.floatColor = P.Color(1, 1, 0.8, 1)
end)

cell("additive blend", function(g, area)
    image(node("Card", area, V2(44, 60), V2(-18, 0)), g.sprite("card"))
    local glow = image(node("Glow", area, V2(56, 56), V2(12, 0)), g.sprite("gem"))
    local blend = add(glow.rectTransform, ui.PImageBlendMode_Dll.Runtime)
    blend.dest = P.BlendFactor.One
end)

cell("outline and gradient", function(g, area)
    local words = label(area, "Keln", 30, P.Color(0.95, 0.8, 0.4, 1), 44)
    words.rectTransform.anchoredPosition = V2(0, 30)
    words.fontStyle = P.FontStyle.Bold
    local edge = add(words.rectTransform, P.Outline)
    edge.effectColor, edge.effectDistance = P.Color(0.75, 0.25, 0.3, 1), V2(2, -2)
    -- Strips coloured from a two-colour gradient, each by its height in it.
    local gradient = ui.ColorArea()
    gradient.a, gradient.b = P.Color(0.29, 0.62, 0.59, 1), P.Color(0.81, 0.38, 0.44, 1)
    gradient.rect = P.Rect(0, 0, 100, 24)
    for index = 0, 5 do
        local strip = image(node("Strip", area, V2(100, 3), V2(0, -40 + index * 4)), g.sprite("white"))
        strip.color = gradient:Caculate(V2(50, index * 4 + 2))
    end
end)

cell("popup placement", function(g, area)
    local target = image(node("Target", area, V2(30, 30), V2(40, -16)), g.sprite("gem"))
    -- Popups live on the screen's top layer, and are placed beside what they explain.
    local tip = image(node("Tip", g.root, V2(72, 34)), g.sprite("panel"))
    tip.type = P.ImageType.Sliced
    label(tip.rectTransform, "a tip", 12, INK, 26)
    tip.rectTransform.sceneObject:SetActive(false)
    return function()
        tip.rectTransform.sceneObject:SetActive(true)
        ui.RectTransformExtensions.Snap(tip.rectTransform, target.rectTransform)
    end
end)

cell("scene text", function(g, area)
    -- A camera of its own draws the scene's board of 3D text into a picture that the cell shows.
    local picture = P.RenderTexture(256, 128)
    local eye = P.SceneObject("Gallery Camera")
    eye.transform.position = P.Vector3(0, 0, -10)
    local camera = eye:AddComponent(P.Camera)
    camera.orthographic, camera.orthographicSize = true, 1
    camera.backgroundColor = P.Color(0.1, 0.12, 0.16, 1)
    camera.targetTexture = picture
    local board = P.SceneObject("Gallery Board")
    board:AddComponent(P.MeshFilter)
    board:AddComponent(P.MeshRenderer)
    board:AddComponent(ui.SceneCanvas_Dll.Runtime)
    local line = P.SceneObject("Score")
    line.transform:SetParent(board.transform)
    local text = line:AddComponent(ui.Text3D_Dll.Runtime)
    text.spriteCollection = g.assets.digits
    text.size = 26
    text.text = "2,026"
    for _, made in ipairs({ picture, eye, board }) do g.owned[#g.owned + 1] = made end
    local shown = add(node("Picture", area, V2(128, 64)), P.RawImage)
    shown.texture = picture
    return function() text.text = "12,345" end
end)

-- The gallery `g` is shown from now on, or none is (nil): values that tweens started for another gallery are dropped.
function GalleryCells.show(g)
    open = g
    if g then return end
    for tween in pairs(animations) do tween:Stop() end
    animations = {}
end

GalleryCells.list = CELLS
GalleryCells.V2, GalleryCells.when, GalleryCells.after = V2, when, after
GalleryCells.node, GalleryCells.add, GalleryCells.label, GalleryCells.image = node, add, label, image
GalleryCells.INK, GalleryCells.DIM = INK, DIM
return GalleryCells
