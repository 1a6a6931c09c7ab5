-- The client's captured log records, kept for the game's own error screen.
local error_center = { records = {} }

function error_center.push_log(records)
    for _, record in ipairs(records) do
        error_center.records[#error_center.records + 1] = record
    end
end

return error_center
