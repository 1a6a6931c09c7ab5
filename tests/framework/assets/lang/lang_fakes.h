#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/lang/lang_host.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

namespace keln {

/// A catalogue of a few sheets, a local store and a start reply, all in memory.
class FakeLangHost : public ILangHost {
public:
    void ForEachFile(LangSheet sheet, const std::function<bool(std::string_view, std::string_view)>& visit) override {
        ++walks;
        for (const auto& [name, path] : sheets[sheet]) {
            if (!visit(name, path)) return;
        }
    }
    std::optional<LangAsset> FindLangAsset(std::string_view id) override {
        const auto found = langAssets.find(std::string(id));
        if (found == langAssets.end()) return std::nullopt;
        return found->second;
    }
    std::string LocalString(std::string_view key, std::string_view fallback) override {
        const auto found = settings.find(std::string(key));
        return found == settings.end() ? std::string(fallback) : found->second;
    }
    std::optional<std::string> StartReplyLang() override { return replyLang; }
    std::shared_ptr<LuaState> luaState() override { return lua; }
    /// Like the host's look-up: nil when no searcher has the module, and the module's name goes in as an argument.
    LuaTable TryGet(std::string_view module) override {
        if (!lua) return {};
        return lua
            ->Load(R"(local name = ...
                local loaded = package.loaded[name]
                if loaded ~= nil then return loaded end
                for _, search in ipairs(package.searchers) do
                    local loader = search(name)
                    if type(loader) == "function" then return require(name) end
                end)",
                   "chunk")
            .Call<LuaTable>(std::string(module));
    }

    std::map<LangSheet, std::vector<std::pair<std::string, std::string>>> sheets;
    std::map<std::string, LangAsset> langAssets;
    std::map<std::string, std::string> settings;
    std::optional<std::string> replyLang;
    std::shared_ptr<LuaState> lua;
    int walks = 0;
};

/// A language data file of these pairs.
inline Bytes LangFile(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    ByteWriter writer;
    for (const auto& [key, text] : pairs) {
        writer.WriteString(key);
        writer.WriteString(text);
    }
    return writer.ToBuffer();
}

}  // namespace keln
