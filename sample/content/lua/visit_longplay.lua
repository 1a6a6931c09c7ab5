-- The visit "longplay": one round of a long session, played again and again by the game's entry in one launch. A
-- round loads a scene of its own, opens and closes the gallery and the yard, unloads the scene and releases the
-- assets that they loaded; the entry then reloads the scripts and asks for `count(round)`, which logs what is alive.
-- From the second round on each figure must come back to its level: a figure that keeps growing is a leak.
local P = host.platform
local K = host.keln
local GalleryScreen = require("GalleryScreen")
local YardScreen = require("YardScreen")

local function release()
    K.assetdb.AssetDB.FreeMemory(K.AssetLife.KeepForever)
    K.assetdb.AssetDB.UnloadUnusedAssets()
    collectgarbage("collect")
end

return {
    run = function(done)
        local scene = P.Resources.LoadScene("round.scene", P.LoadMode.Additive)
        GalleryScreen.open(function(gallery)
            gallery.drive()
            GalleryScreen.after(0.3, function()
                GalleryScreen.close()
                YardScreen.open(function(yard)
                    yard.click(24.5, 6.5)
                    YardScreen.after(0.3, function()
                        YardScreen.close()
                        P.Object.Destroy(scene)
                        release()
                        done()
                    end)
                end)
            end)
        end)
    end,

    -- After the reload: the engine's live objects, the open bundles, the process's open descriptors and its heap.
    count = function(round)
        collectgarbage("collect")
        print(string.format("longplay: round %d: objects %d, bundles %d, descriptors %d, heap %d", round,
            P.Object.liveCount, #P.Bundle.AllOpen(), P.Device.openFileDescriptors, P.Device.heapUsed))
    end,
}
