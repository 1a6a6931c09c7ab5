#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/assets/catalogue/file_page.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"

struct lua_State;

namespace keln {

/// The Lua page index as the catalogue holds it: the record that serves script modules, page by page, out of the
/// packed Lua file. The catalogue's Lua record implements it. Main thread only.
class ILuaPages {
public:
    virtual ~ILuaPages() = default;
    /// Pushes the module's loaded chunk and answers 1, or answers -1 when there is no page for `key`, so that the
    /// interpreter's other loaders try. A page that cannot be read or loaded throws, which fails the `require`.
    virtual int LoadLua(lua_State* L, std::string_view key) = 0;
    /// Whether the index has been read.
    virtual bool available() const = 0;
    /// Reads it now, synchronously.
    virtual void ReadSync() = 0;
};

/// A pack file of Lua pages: in the package (`packed`, read as `file` under `root` through the package reader), or
/// in the download cache (`file` is then the whole path).
struct LuaPack {
    /// The index record's name, for error texts.
    std::string name;
    bool packed = false;
    std::string root;
    std::string file;
    /// The scrambling mask the pages were stored with.
    int32_t mask = 0;
};

/// Reads one page (inflated, then unscrambled with the pack's mask), opens it through the protected container and
/// loads it under the chunk name "@" + key. Answers 1 with the chunk on the stack. Throws "ReadAssetBlock {0} fail,
/// errno: {1}" for a packed pack and "{0} -- read [{1}] fail! file:{2}, page:{3}, errno: {4}" for a cached one, also
/// when `fullsize` is negative or more than the page held; a chunk that does not load throws "error loading module
/// {name} from UnsafeReader {message}".
int LoadLuaPage(lua_State* L, std::string_view key, const LuaPack& pack, FilePage page);

/// The host's module loader and the page index it serves from. Main thread only.
namespace LuaBufferCollection {

/// The current page index, or null.
std::shared_ptr<ILuaPages> s_meta();
void SetMeta(std::shared_ptr<ILuaPages> v);
void Clear();
/// The first loader of every `require`: -1 without a page index, else what the index answers.
int UnSafeReader(lua_State* L, std::string_view name);

}  // namespace LuaBufferCollection

/// Reads the page index out of the catalogue.
class ILuaReader {
public:
    virtual ~ILuaReader() = default;
    virtual Routine ReadFile() = 0;
};

/// Runs a reader. The catalogue installs `sheet`, its look-up of the Lua record whose file ends with a name.
class LuaReader {
public:
    using SheetLookup = Delegate<std::shared_ptr<ILuaPages>(std::string_view fileEnd)>;

    /// "meta64.bytes" on a 64-bit system, else "meta32.bytes".
    static std::string_view metaFile();
    static SheetLookup& sheet();

    /// A new `LuaReader_Game` on every call.
    static std::shared_ptr<ILuaReader> reader();

    Routine Start();

    /// The one reader: waits a frame, takes the index from the catalogue's Lua sheet ("meta.b lost" without one),
    /// reads it when it is not yet available, and makes it current.
    class LuaReader_Game final : public ILuaReader {
    public:
        Routine ReadFile() override;
    };

    std::shared_ptr<ILuaReader> _reader;
};

}  // namespace keln
