#include "framework/assets/lua/lua_pages.h"

#include <fmt/format.h>

#include "framework/assets/startup/break_step.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/resources/protected_code.h"
#include "platform/core/error.h"
#include "platform/script/lua_chunk.h"
#include "platform/script/lua_error.h"

namespace keln {
namespace {

std::shared_ptr<ILuaPages>& meta() {
    static std::shared_ptr<ILuaPages> current;
    return current;
}

[[noreturn]] void ThrowCacheReadError(std::string_view key, const LuaPack& pack, const PageInfo& info, int32_t status) {
    throw IoError(fmt::format("{0} -- read [{1}] fail! file:{2}, page:{3}, errno: {4}", pack.name, key, pack.file,
                              info.ToString(), status));
}

}  // namespace

int LoadLuaPage(lua_State* L, std::string_view key, const LuaPack& pack, FilePage page) {
    const PageInfo info{page.offset, page.size, CppFileReadMode::Decompress | CppFileReadMode::Exor, pack.mask};
    CppBufferGuard guard;
    if (pack.packed) {
        CppFileTools::ReadAssetBlock(pack.root, pack.file, info, guard.result);
    } else {
        const int32_t status = CppFileTools::ReadFileBlock(pack.file, info, guard.result);
        if (status != 0) ThrowCacheReadError(key, pack, info, status);
    }
    // The index says how long the page is once unpacked; it must not claim more than was read.
    if (page.fullsize < 0 || page.fullsize > guard.result.size)
        ThrowCacheReadError(key, pack, info, CppStatus::kOutOfRange);

    const std::string chunkName = "@" + std::string(key);
    const int status = ProtectedCode::LoadLua(L, guard.result.ptr, static_cast<size_t>(page.fullsize), chunkName);
    if (status == 0) return 1;
    throw LuaError("error loading module " + LuaStackText(L, 1) + " from UnsafeReader " + LuaStackText(L, -1), {});
}

namespace LuaBufferCollection {

std::shared_ptr<ILuaPages> s_meta() { return meta(); }
void SetMeta(std::shared_ptr<ILuaPages> v) { meta() = std::move(v); }
void Clear() { meta() = nullptr; }

int UnSafeReader(lua_State* L, std::string_view name) {
    // Held for the call: a module's body may reload the scripts.
    const std::shared_ptr<ILuaPages> pages = meta();
    if (!pages) return -1;
    return pages->LoadLua(L, name);
}

}  // namespace LuaBufferCollection

std::string_view LuaReader::metaFile() { return sizeof(void*) == 8 ? "meta64.bytes" : "meta32.bytes"; }

LuaReader::SheetLookup& LuaReader::sheet() {
    static SheetLookup lookup;
    return lookup;
}

std::shared_ptr<ILuaReader> LuaReader::reader() { return std::make_shared<LuaReader_Game>(); }

Routine LuaReader::Start() {
    _reader = reader();
    co_await _reader->ReadFile();
}

Routine LuaReader::LuaReader_Game::ReadFile() {
    co_yield Wait::Frame();
    const SheetLookup lookup = sheet();
    std::shared_ptr<ILuaPages> index = lookup ? lookup(metaFile()) : nullptr;
    if (!index) throw InvalidOperationError("meta.b lost");
    co_await BreakStep::Pause("Before AssetLua.read");
    if (!index->available()) index->ReadSync();
    co_await BreakStep::Pause("After AssetLua.read");
    LuaBufferCollection::SetMeta(std::move(index));
}

}  // namespace keln
