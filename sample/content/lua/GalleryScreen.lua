-- The widget gallery: one labelled cell for each widget of the UI layer, on a canvas of its own over whatever shows.
-- `open(ready)` loads the gallery's bundle, builds the cells, starts what moves in them and calls `ready(gallery)`;
-- `close()` takes it all away again. The gallery's `drive()` then plays a player's part: a click, a drop, new values.
local P = host.platform
local K = host.keln
local ui = host.keln.ui
local Cells = require("GalleryCells")

local GalleryScreen = {}

local FOLDER = "Assets/Res/Gallery/"
local COLUMNS, ROWS = 8, 5
local INK, DIM = Cells.INK, Cells.DIM
local GROUND = P.Color(0.07, 0.08, 0.1, 1)
local V2, when, node, add, label, image = Cells.V2, Cells.when, Cells.node, Cells.add, Cells.label, Cells.image
local CELLS = Cells.list

local screen -- the open gallery, or nil

-- The assets of the gallery's bundle, loaded together; `done(assets)` once all have come, or an error.
local function loadAll(done)
    local life = K.AssetLife.KeepForever
    local tasks = {
        sprites = K.AssetUtils.LoadAsset(FOLDER .. "sprites.asset", life),
        digits = K.AssetUtils.LoadAsset(FOLDER .. "digits.asset", life),
        starStyle = K.AssetUtils.Load(K.AssetType.Prefab, FOLDER .. "star_style.prefab", life),
        sliderStyle = K.AssetUtils.Load(K.AssetType.Prefab, FOLDER .. "slider_style.prefab", life),
        skinA = K.AssetUtils.Load(K.AssetType.Prefab, FOLDER .. "skin_a.prefab", life),
        skinB = K.AssetUtils.Load(K.AssetType.Prefab, FOLDER .. "skin_b.prefab", life),
        spark = K.AssetUtils.Load(K.AssetType.Texture, FOLDER .. "spark.png", life),
        ramp = K.AssetUtils.Load(K.AssetType.Texture, FOLDER .. "ramp.png", life),
        plate = K.AssetUtils.Load(K.AssetType.Sprite, FOLDER .. "plate.png", life),
    }
    when(function()
        for _, task in pairs(tasks) do
            if not task.isDone then return false end
        end
        return true
    end, function()
        local assets = {}
        for name, task in pairs(tasks) do
            if task.error or not task.asset then
                error("gallery: " .. name .. " did not load: " .. tostring(task.errmsg))
            end
            assets[name] = task.asset
        end
        done(assets)
    end)
end

-- The screen ---------------------------------------------------------------------------------------------------------

local function build(assets)
    local root = P.RectTransform.Create("Gallery")
    local canvas = add(root, P.Canvas)
    canvas.renderMode = P.RenderMode.Overlay
    canvas.sortingOrder = 10
    canvas.additionalShaderChannels = P.ShaderChannels.Uv1 | P.ShaderChannels.Uv2
    local scaler = add(root, P.CanvasScaler)
    scaler.scaleMode = P.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = V2(1280, 720)
    scaler.matchWidthOrHeight = 1
    if not P.EventSystem.current then add(root, P.EventSystem) end
    add(root, P.CanvasRaycaster)
    local drags = add(root, ui.DragSystem_Dll.Runtime)

    -- `owned`: what the gallery made outside its canvas (a camera, a board, a picture, a material), for `close()`.
    local g = { assets = assets, drags = drags, drivers = {}, root = root, owned = {} }
    function g.sprite(key)
        local found, info = assets.sprites:TryGetInfo(key)
        if not found then error("gallery: no sprite " .. key) end
        return info.sprite
    end

    local ground = image(node("Ground", root), g.sprite("white"))
    ground.color = GROUND
    local title = label(root, "Keln widgets", 20, INK, 30)
    local titleRect = title.rectTransform
    titleRect.anchorMin, titleRect.anchorMax, titleRect.pivot = V2(0, 1), V2(1, 1), V2(0.5, 1)
    titleRect.anchoredPosition = V2(0, -8)

    local grid = node("Grid", root)
    grid.offsetMin, grid.offsetMax = V2(12, 10), V2(-12, -44)
    local gap = 8
    for index, entry in ipairs(CELLS) do
        local column, row = (index - 1) % COLUMNS, (index - 1) // COLUMNS
        local rect = node(string.format("Cell %02d", index), grid)
        rect.anchorMin = V2(column / COLUMNS, 1 - (row + 1) / ROWS)
        rect.anchorMax = V2((column + 1) / COLUMNS, 1 - row / ROWS)
        rect.offsetMin, rect.offsetMax = V2(gap / 2, gap / 2), V2(-gap / 2, -gap / 2)
        local back = image(rect, g.sprite("cell"))
        back.type = P.ImageType.Sliced
        label(rect, entry.title, 13, DIM)
        local area = node("Content", rect)
        area.offsetMin, area.offsetMax = V2(6, 26), V2(-6, -6)
        local driver = entry.build(g, area)
        if driver then g.drivers[#g.drivers + 1] = driver end
    end

    -- A player's part: each cell's action, as the screen is first seen.
    function g.drive()
        for _, driver in ipairs(g.drivers) do driver() end
    end
    g.cells = #CELLS
    return g
end

function GalleryScreen.open(ready)
    if screen then return ready(screen) end
    loadAll(function(assets)
        screen = build(assets)
        Cells.show(screen)
        print("gallery: " .. screen.cells .. " cells")
        ready(screen)
    end)
end

function GalleryScreen.close()
    if not screen then return end
    Cells.show(nil)
    P.Object.Destroy(screen.root.sceneObject)
    for _, object in ipairs(screen.owned) do P.Object.Destroy(object) end
    screen = nil
end

GalleryScreen.after = Cells.after
return GalleryScreen
