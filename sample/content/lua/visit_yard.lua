-- The visit "yard": opens the yard, lets the walkers walk for a few seconds, then clicks the far side of the yard,
-- which sends Ash there, and is done while Ash is on the way, so that the picture shows the paths and the walking.
local YardScreen = require("YardScreen")

return {
    run = function(done)
        YardScreen.open(function(yard)
            YardScreen.after(4, function()
                yard.click(24.5, 6.5)
                YardScreen.after(1, done)
            end)
        end)
    end,
}
