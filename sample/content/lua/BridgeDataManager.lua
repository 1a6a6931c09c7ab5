-- The data bridge asks here for game data by table name and type id.
local BridgeDataManager = { tables = {} }

function BridgeDataManager.readTypeData(tableName, id, param)
    local rows = BridgeDataManager.tables[tableName]
    return rows and rows[id]
end

function BridgeDataManager.findDataByTypeId(tableName, id)
    return BridgeDataManager.readTypeData(tableName, id)
end

function BridgeDataManager.containsByTypeId(tableName, id)
    return BridgeDataManager.readTypeData(tableName, id) ~= nil
end

return BridgeDataManager
