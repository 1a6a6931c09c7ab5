/*
 * Supplies the default answers of ILangHost and holds the one installed host that the language
 * code asks. Settings, the start reply and Lua come from LocalData, NativeManager and LuaManager,
 * while the two catalogue queries find nothing unless a host overrides them.
 */
#include "framework/assets/lang/lang_host.h"

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/lua/local_data.h"
#include "framework/assets/lua/lua_manager.h"
#include "platform/json/json.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

namespace keln {

void ILangHost::ForEachFile(LangSheet, const std::function<bool(std::string_view, std::string_view)>&) {}

std::optional<LangAsset> ILangHost::FindLangAsset(std::string_view) { return std::nullopt; }

std::string ILangHost::LocalString(std::string_view key, std::string_view fallback) {
    return LocalData::ReadString(key, fallback);
}

std::optional<std::string> ILangHost::StartReplyLang() {
    const Json lang = NativeManager::sdkInfo()["lang"];
    // Only a missing or null value becomes nullopt; an empty text can still come back, so the
    // caller tests for it.
    if (lang.isMissing() || lang.isNull()) return std::nullopt;
    return lang.AsText();
}

std::shared_ptr<LuaState> ILangHost::luaState() { return LuaManager::luaState(); }

LuaTable ILangHost::TryGet(std::string_view module) { return LuaManager::GetTable(module); }

namespace LangHost {
namespace {

std::shared_ptr<ILangHost>& Installed() {
    static std::shared_ptr<ILangHost> host = std::make_shared<ILangHost>();
    return host;
}

}  // namespace

// The reference lasts only while that host stays installed or is owned elsewhere, so fetch it
// again after Install.
ILangHost& current() { return *Installed(); }

void Install(std::shared_ptr<ILangHost> host) { Installed() = host ? std::move(host) : std::make_shared<ILangHost>(); }

}  // namespace LangHost
}  // namespace keln
