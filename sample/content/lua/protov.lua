-- Receives the protocol-version asset once.
local protov = {}

function protov.init(asset)
    protov.asset = asset
end

return protov
