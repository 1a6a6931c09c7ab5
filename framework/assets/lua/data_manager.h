#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/lua/lua_manager.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/scene/data_object.h"

namespace keln {

/// Present for script code; the host reads nothing of it.
class IExcelReader {
public:
    virtual ~IExcelReader() = default;
};

/// The game's data tables, which live in the script module "BridgeDataManager": typed look-ups forwarded to it. Its
/// functions are bound on the first look-up after the Lua host is inited, and bound again once the state has been
/// replaced. A look-up whose function is not bound gives the result's default without calling Lua. Main thread only.
namespace DataManager {

inline constexpr std::string_view BRIDGE = "BridgeDataManager";

bool& dataReady();
std::shared_ptr<IExcelReader>& excelReader();

/// Binds when it can: "BridgeDataManager.lua lost" without the module, "BridgeDataManager.readTypeDta() lost"
/// without "readTypeData".
void Bind();
/// The bound functions, null when not bound.
LuaFunction read_typedata();
LuaFunction find_by_typeid();
LuaFunction contains_by_typeid();

template <class Result, class Id>
Result ReadTypeData(std::string_view table, const Id& id, std::string_view param) {
    Bind();
    const LuaFunction f = read_typedata();
    return f ? f.Call<Result>(table, id, param) : Result{};
}
template <class Result, class Id>
Result SelectOne(std::string_view tableName, const Id& id) {
    Bind();
    const LuaFunction f = find_by_typeid();
    return f ? f.Call<Result>(tableName, id) : Result{};
}
template <class Id>
bool ContainsByTypeId(std::string_view tableName, const Id& id) {
    Bind();
    const LuaFunction f = contains_by_typeid();
    return f ? f.Call<bool>(tableName, id) : false;
}
inline bool ContainsSheet(std::string_view) { return true; }

}  // namespace DataManager

/// Versions of the protocol data files in the catalogue, handed to a script module. Hot-update code derives the
/// concrete asset. Main thread only.
class ProtoVerion_Dll : public DataObject {
public:
    struct Proto {
        bool store = false;
        std::string file;
    };
    struct History {
        std::string sourceMD5;
        int32_t version = 0;
        int32_t size = 0;
    };

    static constexpr std::string_view UN_VER_FILE = "proto_unversion.bytes";

    /// The bytes of the current catalogue's Buffer record "config/proto_unversion.bytes", read now when the record is
    /// not yet available; none when the catalogue has no such record.
    std::optional<Bytes> ReadNoneVersionFile() const;
    /// The same for "config/proto_ver_{ver}.bytes".
    std::optional<Bytes> ReadVersionFile(int32_t ver) const;
    /// Calls "init" of the module named by the bare file name of `lua`, with this asset.
    void Init();
    void Clear();

    int32_t version = 0;
    int32_t defaultVer = 0;
    std::string lua = "protov";
    std::vector<Proto> files;
    std::vector<History> history;
    bool single = false;

protected:
    ProtoVerion_Dll() = default;
};

}  // namespace keln
