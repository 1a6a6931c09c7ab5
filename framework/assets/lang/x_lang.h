#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/lang/lang_host.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/core/ref.h"
#include "platform/scene/behaviour.h"

namespace platform {
class LuaState;
class Transform;
}  // namespace platform

namespace keln {

/// A UI element whose text follows the language. Implemented by game code.
class ILangElement {
public:
    virtual ~ILangElement() = default;
    virtual bool multiLang() const = 0;
    virtual void setMultiLang(bool value) = 0;
    virtual std::string langContent() const = 0;
    virtual std::string langKey() const = 0;
    virtual void setLangKey(std::string value) = 0;
    /// Shows the text.
    virtual void Restore(std::string val) = 0;
};

/// Sits at the root of a UI tree and names its localisable elements. Game code derives the concrete component.
class MultiLangCollection_Dll : public Behaviour {
public:
    std::vector<Ref<Component>> multiLangList;
};

/// What a short name is resolved for. Each kind searches one catalogue sheet.
enum class LangAssetKind : int32_t { Sprite, AudioClip, OversizeSprite, Other };

/// The current language: its UI texts, the resolution of short names of localised pictures and sounds to catalogue
/// paths (the language's own folder first, then the default language's), and the script module that gives numbered
/// words and keyed strings. Main thread only.
namespace XLang {

inline constexpr std::string_view DEFAULT = "zh_cn";
inline constexpr std::string_view DATA_ROOT = "Assets/Res/Lang";
inline constexpr std::string_view DEFAULT_ROOT = "Assets/Res/Lang/zh_cn";
/// Cached for a name that resolves to nothing.
inline constexpr std::string_view NULL_ = "__NULL_ERROR__";
inline constexpr std::string_view LUA_KEY = "xlang";

/// Empty before the first `Parse` and after a catalogue update. Setting it loads nothing.
const std::string& currentLang();
void setCurrentLang(std::string value);

/// Loads the text table of a language from its data file: key and text strings, one pair after another to the end.
/// The language that is current already is not parsed again. A cut record or a repeated key throws; the language is
/// then current with the records read before the failure, the caches keep their contents, and the next call parses
/// again, even of the same language.
void Parse(const std::string& language, ByteSpan bytes);
bool TryFind(std::string_view langKey, std::string& content);
/// Shows the current text in every element of the tree's collection that follows the language and has its key here.
void RestoreUI(Ref<Transform> o);

std::string GetUIFile(std::string_view lang);
std::string GetSenstivieFile(std::string_view lang);
/// "Assets/Res/Lang/" and the current language.
const std::string& root();
/// The stored setting "lang", else the start reply's "lang", else the default.
std::string GetLangSetting();

/// A catalogue path for a short name, or false. A name that starts with "Assets/" is a path already. Each name is
/// searched in the catalogue once per language; misses are remembered too.
bool FindSprite(std::string_view file, std::string& url);
bool FindAudio(std::string_view file, std::string& url);
bool FindOversize(std::string_view file, std::string& url);
/// The routine that the three share. `Other` throws "{0} is not support lang element" with `kindName`.
bool Find(LangAssetKind kind, std::string_view file, std::string& url, std::string_view kindName = {});

/// Makes a catalogue update empty the current language, once.
void Init();
/// Ignores an empty name.
void SetLua(std::string_view lua);
const std::string& luaName();
/// From the module's "getWord" and "get". Throws when the Lua host has no state, or the module or function is lost.
std::string GetWord(int32_t key);
std::string GetString(const std::string& key);
/// Requires the module in `env` and calls its "init" with the current language; nothing while there is none.
void CallLang(LuaState& env);

}  // namespace XLang
}  // namespace keln
