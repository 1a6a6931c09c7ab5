-- The visit "gallery": opens the widget gallery, plays a player's part on it (a click, a press, a drop, new values
-- and fills), and is done while the counts, tweens and clips are still on their way, so that the picture shows them
-- moving.
local GalleryScreen = require("GalleryScreen")

return {
    run = function(done)
        GalleryScreen.open(function(gallery)
            -- One frame first, so that every widget has drawn its style before the player's part.
            GalleryScreen.after(0.05, function()
                gallery.drive()
                GalleryScreen.after(1.2, done)
            end)
        end)
    end,
}
