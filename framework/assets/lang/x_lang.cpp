/*
 * Keeps the text table of one language and resolves texts, asset files and script words for it.
 * Parse fills the table, TryFind and RestoreUI read it, and Find searches the catalogue through
 * LangHost and caches hits and misses by short name. GetWord and GetString call functions bound
 * from a Lua module, and CallLang hands that module the current language. All of it shares one
 * State, whose path caches and root a successful Parse empties.
 */
#include "framework/assets/lang/x_lang.h"

#include <fmt/format.h>

#include <array>
#include <unordered_map>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/core/error.h"
#include "platform/scene/transform.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

namespace keln::XLang {
namespace {

struct CacheType {
    LangSheet type;
    /// Short name to catalogue path, or to `NULL_`.
    std::unordered_map<std::string, std::string> slot;
};

struct State {
    std::string currentLang;
    std::string s_root;
    std::unordered_map<std::string, std::string> s_lang_map;
    // Find uses the number of a LangAssetKind as the index here, so the order must follow that
    // enum.
    std::array<CacheType, 3> supports{CacheType{LangSheet::Sprite, {}}, CacheType{LangSheet::Audio, {}},
                                      CacheType{LangSheet::EngineAsset, {}}};
    std::string s_lua_name{LUA_KEY};
    LuaFunction word;
    LuaFunction string;
    bool initialised = false;
    /// The table of `currentLang` is what a failed parse read before it failed.
    bool lastParseFailed = false;
};

State& S() {
    static State state;
    return state;
}

// With the language emptied, the next Parse of the same one reads its bytes instead of returning
// early. The old table goes on answering TryFind until then.
void OnCatalogueUpdate() { S().currentLang.clear(); }

void ClearCaches() {
    for (CacheType& cache : S().supports) cache.slot.clear();
    S().s_root.clear();
}

/// Binds the module's functions again once the state they came from is gone or replaced.
void FetchFunctions() {
    State& s = S();
    const std::shared_ptr<LuaState> state = LangHost::current().luaState();
    if (!state) throw InvalidOperationError("lua state is not ready");
    // Only `word` is tested: a module without getWord is looked up again on each call, while a
    // bound `word` on the same interpreter leaves both functions as they are.
    if (s.word && s.word.state() == state) return;
    s.word = {};
    s.string = {};
    const std::string& name = s.s_lua_name.empty() ? std::string(LUA_KEY) : s.s_lua_name;
    const LuaTable module = LangHost::current().TryGet(name);
    if (!module) throw MissingObjectError(fmt::format("{0}.lua lost", name));
    s.word = module.GetFunction("getWord");
    s.string = module.GetFunction("get");
}

}  // namespace

const std::string& currentLang() { return S().currentLang; }

void setCurrentLang(std::string value) {
    S().currentLang = std::move(value);
    S().lastParseFailed = false;
}

void Parse(const std::string& language, ByteSpan bytes) {
    State& s = S();
    if (language == s.currentLang && !s.lastParseFailed) return;
    s.currentLang = language;
    s.lastParseFailed = false;
    s.s_lang_map.clear();
    try {
        ByteReader reader(Bytes(bytes.begin(), bytes.end()));
        while (reader.byteAvailable() > 0) {
            std::string key = reader.ReadString();
            std::string text = reader.ReadString();
            // With keys a, b, a the third record throws: a and b keep their first texts, and since
            // `lastParseFailed` is then set, the next Parse of this language passes the early
            // return, clears the table and starts over.
            if (s.s_lang_map.contains(key)) {
                throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", key));
            }
            s.s_lang_map.emplace(std::move(key), std::move(text));
        }
    } catch (...) {
        // The language and the records read so far stay; a retry of the same language parses again.
        s.lastParseFailed = true;
        throw;
    }
    ClearCaches();
}

bool TryFind(std::string_view langKey, std::string& content) {
    const auto found = S().s_lang_map.find(std::string(langKey));
    if (found == S().s_lang_map.end()) return false;
    content = found->second;
    return true;
}

void RestoreUI(Ref<Transform> o) {
    if (!o) return;
    const Ref<MultiLangCollection_Dll> collection = o->GetComponent<MultiLangCollection_Dll>();
    if (!collection) return;
    // Restoring may change the list; walk a copy.
    const std::vector<Ref<Component>> list = collection->multiLangList;
    for (const Ref<Component>& entry : list) {
        if (!entry) continue;
        auto* element = dynamic_cast<ILangElement*>(entry.get());
        // Entries that are no language element or have multiLang off are skipped, and a key
        // missing from the table leaves its element untouched.
        if (!element || !element->multiLang()) continue;
        std::string text;
        if (TryFind(element->langKey(), text)) element->Restore(std::move(text));
    }
}

std::string GetUIFile(std::string_view lang) { return fmt::format("{0}/{1}/data.bytes", DATA_ROOT, lang); }

std::string GetSenstivieFile(std::string_view lang) {
    return fmt::format("{0}/{1}/sensitive_wordpool.bytes", DATA_ROOT, lang);
}

const std::string& root() {
    State& s = S();
    if (s.s_root.empty()) s.s_root = fmt::format("{0}/{1}", DATA_ROOT, s.currentLang);
    return s.s_root;
}

std::string GetLangSetting() {
    ILangHost& host = LangHost::current();
    std::string lang = host.LocalString("lang", "err");
    // "err" marks an absent setting, so a stored "err" counts as none too. With nothing stored, a
    // reply of "fr" gives "fr", and an empty or absent reply gives DEFAULT.
    if (lang != "err") return lang;
    std::optional<std::string> reply = host.StartReplyLang();
    if (reply && !reply->empty()) return *std::move(reply);
    return std::string(DEFAULT);
}

bool Find(LangAssetKind kind, std::string_view file, std::string& url, std::string_view kindName) {
    // Cleared first so that a false result leaves `url` empty; `file` must therefore not be a view
    // into `url`.
    url.clear();
    if (file.empty()) return false;
    // A full path needs no search and is accepted for any kind, even Other, which throws for a
    // short name.
    if (file.starts_with("Assets/")) {
        url = file;
        return true;
    }
    if (kind == LangAssetKind::Other) {
        throw ArgumentError(fmt::format("{0} is not support lang element", kindName));
    }
    CacheType& cache = S().supports[static_cast<size_t>(kind)];
    const std::string name(file);
    // A miss is cached as NULL_, so a name that the catalogue lacks costs one walk until
    // ClearCaches.
    if (const auto cached = cache.slot.find(name); cached != cache.slot.end()) {
        if (cached->second == NULL_) return false;
        url = cached->second;
        return true;
    }
    const std::string& langRoot = root();
    std::string fallback;
    bool found = false;
    LangHost::current().ForEachFile(cache.type, [&](std::string_view assetName, std::string_view path) {
        // The first match under the current language's root ends the walk. One under DEFAULT_ROOT
        // is only remembered, since a language path may still follow; if none does, the last one
        // remembered is used.
        if (assetName != file) return true;
        if (path.starts_with(langRoot)) {
            url = path;
            found = true;
            return false;
        }
        if (path.starts_with(DEFAULT_ROOT)) fallback = path;
        return true;
    });
    if (!found && !fallback.empty()) {
        url = fallback;
        found = true;
    }
    cache.slot[name] = found ? url : std::string(NULL_);
    return found;
}

bool FindSprite(std::string_view file, std::string& url) { return Find(LangAssetKind::Sprite, file, url); }

bool FindAudio(std::string_view file, std::string& url) { return Find(LangAssetKind::AudioClip, file, url); }

bool FindOversize(std::string_view file, std::string& url) { return Find(LangAssetKind::OversizeSprite, file, url); }

void Init() {
    State& s = S();
    if (s.initialised) return;
    s.initialised = true;
    AssetDB::onAssetManagerUpdate().AddListener(&OnCatalogueUpdate);
}

void SetLua(std::string_view lua) {
    // An empty name is ignored. A new one counts at the next binding: functions already bound stay
    // until CallLang drops them or the interpreter changes.
    if (!lua.empty()) S().s_lua_name = lua;
}

const std::string& luaName() { return S().s_lua_name; }

std::string GetWord(int32_t key) {
    FetchFunctions();
    if (!S().word) throw MissingObjectError(fmt::format("{0}.getWord lost", S().s_lua_name));
    return S().word.Call<std::string>(key);
}

std::string GetString(const std::string& key) {
    FetchFunctions();
    if (!S().string) throw MissingObjectError(fmt::format("{0}.get lost", S().s_lua_name));
    return S().string.Call<std::string>(key);
}

void CallLang(LuaState& env) {
    State& s = S();
    if (s.currentLang.empty()) return;
    // Dropped before the module loads, so the next GetWord or GetString binds again even if a step
    // below throws.
    s.word = {};
    s.string = {};
    const std::string name = s.s_lua_name.empty() ? std::string(LUA_KEY) : s.s_lua_name;
    const LuaTable module = env.Load("return require(...)", "chunk").Call<LuaTable>(name);
    if (!module) throw MissingObjectError(fmt::format("{0}.lua lost", name));
    const LuaFunction init = module.GetFunction("init");
    if (!init) throw MissingObjectError(fmt::format("{0}.init lost", name));
    init.Call(s.currentLang);
}

}  // namespace keln::XLang
