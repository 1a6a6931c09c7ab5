// The Lua page index "meta64.bytes" and the pack of pages it points into, as the download cache holds them. The
// input is the inflated index (int32 mask, then a block of the pack's path and 16-byte pages) and, after that block,
// the pack itself. The index is read through its catalogue record, as start-up reads it, and then every page it lists
// is read from the pack, unscrambled, opened and compiled, as `require` does.

#include <lua.hpp>

#include <cstring>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"
#include "platform/core/safe_path.h"

namespace {

using namespace keln;

constexpr std::string_view kIndex = "Assets/Res/Lua/meta64.bytes";
constexpr std::string_view kPack = "Assets/Res/Lua/pack.bytes";
const HashCode kIndexHash{1, 2, 3, 4};
const HashCode kPackHash{5, 6, 7, 8};
/// Pages read from one input at most, so that a long index stays quick.
constexpr size_t kPagesPerInput = 16;

std::shared_ptr<Asset_Lua> Record(std::string_view file, const HashCode& hash) {
    auto record = std::make_shared<Asset_Lua>();
    record->file = std::string(file);
    record->setHashCode(hash);
    record->setStorge(AssetStorge::Persist);
    return record;
}

/// The index is the mask and its block; whatever follows is the pack.
size_t IndexLength(ByteSpan input) {
    if (input.size() < 8) return input.size();
    int32_t block = 0;
    std::memcpy(&block, input.data() + 4, sizeof block);
    if (block < 0 || static_cast<size_t>(block) > input.size() - 8) return input.size();
    return 8 + static_cast<size_t>(block);
}

void Run(ByteSpan input) {
    const size_t indexLength = IndexLength(input);
    const std::string cache = FileTools::persistentCachePath() + "/";
    FileTools::WriteFile(cache + std::string(kIndex) + "." + kIndexHash.ToString(),
                         ByteArrayTools::Zip(input.first(indexLength)));
    FileTools::WriteFile(cache + std::string(kPack) + "." + kPackHash.ToString(), input.subspan(indexLength));

    auto db = std::make_shared<AssetDB>();
    const auto index = Record(kIndex, kIndexHash);
    db->Add(AssetType::Lua, Record(kPack, kPackHash));
    db->Add(AssetType::Lua, index);
    index->Read();
    if (!index->available()) return;

    lua_State* lua = luaL_newstate();
    LuaPack pack;
    pack.name = index->name();
    pack.mask = index->mask();
    pack.file = SafeJoin(FileTools::persistentCachePath(), index->bunker());
    size_t read = 0;
    for (const auto& [key, page] : index->pages()) {
        if (++read > kPagesPerInput) break;
        try {
            LoadLuaPage(lua, "fuzzed", pack, page);
        } catch (const Error&) {
        }
        lua_settop(lua, 0);
    }
    try {
        index->LoadLua(lua, "fuzzed");
    } catch (const Error&) {
    }
    lua_close(lua);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Feed([&] { Run(ByteSpan(data, size)); });
}
