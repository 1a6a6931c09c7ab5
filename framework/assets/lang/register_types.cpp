#include "framework/assets/register_types.h"

#include <tuple>

#include "framework/assets/lang/cpp_sensitive.h"
#include "framework/assets/lang/x_lang.h"
#include "platform/core/utf.h"
#include "platform/reflect/registration.h"
#include "platform/scene/transform.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

// Results that the C++ side gives through a reference come back to scripts as a second result.

namespace keln {
namespace {

using Found = std::tuple<bool, std::string>;

template <bool (*Call)(std::string_view, std::string&)>
Found Resolve(std::string file) {
    std::string url;
    const bool found = Call(file, url);
    return {found, url};
}

Found TryFind(std::string key) {
    std::string content;
    const bool found = XLang::TryFind(key, content);
    return {found, content};
}

/// A text that no catalogue file's name can be: one holding a NUL or a line break, or bytes that are not UTF-8.
bool HoldsWords(std::string_view text) {
    return text.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos || !IsValidUtf8(text);
}

}  // namespace

void RegisterLanguageTypes(Module& module) {
    RegisterClass<MultiLangCollection_Dll, Behaviour>(module, "keln.ui.MultiLangCollection_Dll")
        .Field("multiLangList", &MultiLangCollection_Dll::multiLangList);

    RegisterStatic(module, "keln.lang.XLang")
        .StaticProperty("DEFAULT", [] { return std::string(XLang::DEFAULT); })
        .StaticProperty("DATA_ROOT", [] { return std::string(XLang::DATA_ROOT); })
        .StaticProperty("DEFAULT_ROOT", [] { return std::string(XLang::DEFAULT_ROOT); })
        .StaticProperty("NULL", [] { return std::string(XLang::NULL_); })
        .StaticProperty("LUA_KEY", [] { return std::string(XLang::LUA_KEY); })
        .StaticProperty(
            "currentLang", [] { return XLang::currentLang(); }, [](std::string value) { XLang::setCurrentLang(value); })
        .StaticProperty("root", [] { return XLang::root(); })
        .StaticMethod("Parse", [](std::string language, Bytes bytes) { XLang::Parse(language, bytes); })
        .StaticMethod("TryFind", &TryFind)
        .StaticMethod("RestoreUI", [](Ref<Transform> o) { XLang::RestoreUI(o); })
        .StaticMethod("GetUIFile", [](std::string lang) { return XLang::GetUIFile(lang); })
        .StaticMethod("GetSenstivieFile", [](std::string lang) { return XLang::GetSenstivieFile(lang); })
        .StaticMethod("GetLangSetting", &XLang::GetLangSetting)
        .StaticMethod("FindSprite", &Resolve<&XLang::FindSprite>)
        .StaticMethod("FindAudio", &Resolve<&XLang::FindAudio>)
        .StaticMethod("FindOversize", &Resolve<&XLang::FindOversize>)
        .StaticMethod("Init", &XLang::Init)
        .StaticMethod("SetLua", [](std::string lua) { XLang::SetLua(lua); })
        .StaticMethod("GetWord", &XLang::GetWord)
        .StaticMethod("GetString", [](std::string key) { return XLang::GetString(key); })
        // A script calls it on the host's interpreter.
        .StaticMethod("CallLang", [] {
            if (const std::shared_ptr<LuaState> env = LangHost::current().luaState()) XLang::CallLang(*env);
        });

    RegisterStatic(module, "keln.cpp.CppSensitive")
        .StaticField("MAX", &CppSensitive::MAX)
        .StaticField("MIN", &CppSensitive::MIN)
        // Lua holds a file and a buffer alike as a string, so the one name serves both forms (docs/scripting.md).
        .StaticMethod("Load",
                      [](std::string fileOrBuffer, bool flag) {
                          if (!HoldsWords(fileOrBuffer)) return CppSensitive::Load(fileOrBuffer, flag);
                          CppSensitive::Load(
                              std::make_shared<const Bytes>(AsBytes(fileOrBuffer).begin(), AsBytes(fileOrBuffer).end()),
                              flag);
                      })
        // The buffer form for any string, also one that could be a file's name.
        .StaticMethod("LoadBytes",
                      [](Bytes buffer, bool unzip) {
                          CppSensitive::Load(std::make_shared<const Bytes>(std::move(buffer)), unzip);
                      })
        .StaticMethod("Find", [](std::string str) { return CppSensitive::Find(str); })
        .StaticMethod("Censor", [](std::string str) { return CppSensitive::Censor(str); })
        .StaticMethod("Exclude", [](std::string str) { CppSensitive::Exclude(str); })
        .StaticMethod("SetMode", &CppSensitive::SetMode)
        .StaticMethod("Reset", &CppSensitive::Reset);
}

}  // namespace keln
