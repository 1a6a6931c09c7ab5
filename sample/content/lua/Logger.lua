-- Where the host's JSON bridge reports what it could not convert.
local Logger = {}

function Logger.error(text)
    warn("Logger: " .. tostring(text))
end

return Logger
