#include "framework/assets/lang/lang_host.h"

#include "platform/script/lua_function.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

namespace keln {

void ILangHost::ForEachFile(LangSheet, const std::function<bool(std::string_view, std::string_view)>&) {}

std::optional<LangAsset> ILangHost::FindLangAsset(std::string_view) { return std::nullopt; }

std::string ILangHost::LocalString(std::string_view, std::string_view fallback) { return std::string(fallback); }

std::optional<std::string> ILangHost::StartReplyLang() { return std::nullopt; }

std::shared_ptr<LuaState> ILangHost::luaState() { return nullptr; }

namespace LangHost {
namespace {

std::shared_ptr<ILangHost>& Installed() {
    static std::shared_ptr<ILangHost> host = std::make_shared<ILangHost>();
    return host;
}

// A module that no searcher finds is nil here, not an error, while an error in a found module's body still raises.
constexpr std::string_view kTryRequire = R"(local name = ...
local loaded = package.loaded[name]
if loaded ~= nil then return loaded end
for _, search in ipairs(package.searchers) do
    local loader = search(name)
    if type(loader) == "function" then return require(name) end
end
return nil)";

}  // namespace

ILangHost& current() { return *Installed(); }

void Install(std::shared_ptr<ILangHost> host) { Installed() = host ? std::move(host) : std::make_shared<ILangHost>(); }

SimpleEvent<>& onAssetManagerUpdate() {
    static SimpleEvent<> event;
    return event;
}

LuaTable TryGet(LuaState& state, std::string_view module, const std::string& chunkName) {
    return state.Load(kTryRequire, chunkName).Call<LuaTable>(std::string(module));
}

}  // namespace LangHost
}  // namespace keln
