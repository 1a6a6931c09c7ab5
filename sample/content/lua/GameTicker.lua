-- Called every tick with the frame time; the host reads "time" and "bias" after each call.
local GameTicker = { time = 0, bias = 0 }

function GameTicker.updateNow(now)
    GameTicker.time = now + GameTicker.bias
end

return GameTicker
