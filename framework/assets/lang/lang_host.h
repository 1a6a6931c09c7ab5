#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/file_asset.h"

namespace platform {
class LuaState;
class LuaTable;
}  // namespace platform

namespace keln {

/// The catalogue's sheets that the languages search.
enum class LangSheet : int32_t { Audio = 1, EngineAsset = 10, Sprite = 15 };

/// A language data asset of the catalogue's `Lang` sheet, as the word-list loader needs it.
struct LangAsset {
    AssetStorge storge = AssetStorge::Stream;
    HashCode hashCode;
};

/// What the languages and error capture take from the catalogue, the local store, the platform bridge and the Lua
/// host. The default reads the local store, the start reply in `NativeManager::sdkInfo` and the Lua host's state, and
/// knows no catalogue files until the catalogue installs a host of its own. Main thread only.
class ILangHost {
public:
    virtual ~ILangHost() = default;

    /// Calls `visit` with the short name and file path of each asset of a sheet of the current catalogue, in its
    /// order, until `visit` answers false.
    virtual void ForEachFile(LangSheet sheet,
                             const std::function<bool(std::string_view name, std::string_view path)>& visit);
    /// The language data asset of a catalogue id.
    virtual std::optional<LangAsset> FindLangAsset(std::string_view id);
    /// A stored local setting, or `fallback`.
    virtual std::string LocalString(std::string_view key, std::string_view fallback);
    /// The "lang" value of the platform's start reply; none while there is no reply or no such text.
    virtual std::optional<std::string> StartReplyLang();
    /// The Lua host's interpreter while it is open, else null.
    virtual std::shared_ptr<LuaState> luaState();
    /// A module of that interpreter as a table, through the host's look-up: null when no loader has it, while an error
    /// in the module's body raises.
    virtual LuaTable TryGet(std::string_view module);
};

namespace LangHost {

ILangHost& current();
/// Null puts back the one that answers nothing.
void Install(std::shared_ptr<ILangHost> host);

}  // namespace LangHost
}  // namespace keln
