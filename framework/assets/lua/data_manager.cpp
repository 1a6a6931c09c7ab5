/*
 * Forwards typed look-ups to functions of the script module named by BRIDGE, and reads the
 * protocol version files from the catalogue. One Bridge holds the bound functions with a weak
 * reference to the Lua state they came from. The templates in the header call Bind first, which
 * takes the functions again after a reload, and then fetch one through its accessor. The catalogue
 * part shares nothing with the bridge.
 */
#include "framework/assets/lua/data_manager.h"

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/runtime/file_tools.h"

namespace keln {
namespace DataManager {
namespace {

struct Bridge {
    LuaFunction read_typedata, find_by_typeid, contains_by_typeid;
    /// The state the functions came from.
    std::weak_ptr<LuaState> state;
    bool dataReady = false;
    std::shared_ptr<IExcelReader> excelReader;
};

Bridge& bridge() {
    static Bridge state;
    return state;
}

}  // namespace

bool& dataReady() { return bridge().dataReady; }
std::shared_ptr<IExcelReader>& excelReader() { return bridge().excelReader; }

void Bind() {
    Bridge& b = bridge();
    // A quiet return, so that a look-up made before the scripts are first loaded gives its default
    // instead of an error.
    if (!LuaManager::inited()) return;
    // Functions of a state that has been replaced name nothing: bind them again.
    if (b.read_typedata && b.state.lock() == LuaManager::luaState()) return;
    // Cleared before the module is looked up: if a throw follows, no function of the old state is
    // left, and the next look-up tries to bind again.
    b.read_typedata = b.find_by_typeid = b.contains_by_typeid = {};
    const LuaTable table = LuaManager::GetTable(BRIDGE);
    if (!table) throw MissingObjectError("BridgeDataManager.lua lost");
    LuaFunction read = table.GetFunction("readTypeData");
    if (!read) throw MissingObjectError("BridgeDataManager.readTypeDta() lost");
    // These two may be absent and then stay null. `read_typedata` is assigned after them because
    // Bind takes it as the sign of a finished binding.
    b.find_by_typeid = table.GetFunction("findDataByTypeId");
    b.contains_by_typeid = table.GetFunction("containsByTypeId");
    b.read_typedata = std::move(read);
    b.state = LuaManager::luaState();
}

LuaFunction read_typedata() { return bridge().read_typedata; }
LuaFunction find_by_typeid() { return bridge().find_by_typeid; }
LuaFunction contains_by_typeid() { return bridge().contains_by_typeid; }

}  // namespace DataManager

namespace {

// No catalogue and no such record both give none.
std::optional<Bytes> ReadBuffer(std::string_view file) {
    const std::shared_ptr<AssetDB> db = AssetDB::instance();
    const auto asset = db ? db->SelectOne<Asset_Buffer>(AssetType::Buffer, "config/" + std::string(file)) : nullptr;
    if (!asset) return std::nullopt;
    if (!asset->available()) asset->Read();
    return asset->buffer;
}

}  // namespace

std::optional<Bytes> ProtoVerion_Dll::ReadNoneVersionFile() const { return ReadBuffer(UN_VER_FILE); }

std::optional<Bytes> ProtoVerion_Dll::ReadVersionFile(int32_t ver) const {
    return ReadBuffer(fmt::format("proto_ver_{0}.bytes", ver));
}

void ProtoVerion_Dll::Init() {
    const std::string module(FileTools::GetFileName(lua));
    const LuaTable table = LuaManager::GetTable(module);
    if (!table) throw MissingObjectError(module + ".lua lost");
    const LuaFunction init = table.GetFunction("init");
    if (!init) throw MissingObjectError(module + ".init lost");
    init.Call(Ref<ProtoVerion_Dll>(this));
}

// `files`, `lua` and `single` keep their values.
void ProtoVerion_Dll::Clear() {
    history.clear();
    version = 0;
    defaultVer = 0;
}

}  // namespace keln
