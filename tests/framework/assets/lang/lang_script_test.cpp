/*
 * Checks the language, word filter and diagnostics bindings as Lua scripts see them, along with
 * the order in which the language setting is looked up. The fixture starts the file tools,
 * registers the asset types and creates the Lua state. Scripts are run through Check, and their
 * Lua asserts carry the expectations. Values a script needs from C++ are set as globals before it
 * runs.
 */
#include <gmock/gmock.h>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/lang/cpp_sensitive.h"
#include "framework/assets/lang/x_lang.h"
#include "framework/assets/lua/local_data.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/device/device.h"
#include "platform/json/json.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

/// The word table, the current language and the setting read from the store are the process's: each test runs in a
/// process of its own.
class LanguageScripts : public ScriptFixture {
protected:
    LanguageScripts() {
        FileTools::Start();
        RegisterAssetTypes();
        state = LuaState::Create();
    }
    ~LanguageScripts() override { CppSensitive::Reset(); }

    const support::TempFolder& folder = PersistentFolder();
};

TEST_F(LanguageScripts, TheSettingComesFromTheLocalStoreAndTheStartReply) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // The local store wins over the start reply, and the reply over the default. With neither
        // set, the answer is zh_cn.
        EXPECT_EQ(XLang::GetLangSetting(), "zh_cn");
        // An empty language in the reply counts as none, so the default still holds.
        NativeManager::sdkInfo() = Json::Object({{"lang", ""}});
        EXPECT_EQ(XLang::GetLangSetting(), "zh_cn");
        NativeManager::sdkInfo() = Json::Object({{"lang", "vi"}});
        EXPECT_EQ(XLang::GetLangSetting(), "vi");
        // The reply still says vi here, so the answer en shows that the stored value comes first.
        LocalData::WriteString("lang", "en");
        EXPECT_EQ(XLang::GetLangSetting(), "en");
    });
}

TEST_F(LanguageScripts, ScriptsReachTheLanguageAndTheWordFilter) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // The escapes in Parse's argument are Lua's: a four-byte length, low byte first, before
        // each string, so 3 and "key", then 4 and "text". TryFind and FindSprite return the flag
        // and the value as two results; with no sprite for the language, FindSprite gives back the
        // path it was passed. Parsing vi moves currentLang and root but not the setting, which
        // stays zh_cn.
        Check(R"(
            local X = host.keln.lang.XLang
            assert(X.DEFAULT == "zh_cn" and X.NULL == "__NULL_ERROR__" and X.LUA_KEY == "xlang")
            X.Parse("vi", "\3\0\0\0key\4\0\0\0text")
            assert(X.currentLang == "vi" and X.root == "Assets/Res/Lang/vi")
            local found, text = X.TryFind("key")
            assert(found and text == "text")
            local ok, url = X.FindSprite("Assets/Res/Ui/x.png")
            assert(ok and url == "Assets/Res/Ui/x.png")
            assert(X.GetLangSetting() == "zh_cn")
            X.currentLang = "en"
            assert(X.currentLang == "en")

            local S = host.keln.cpp.CppSensitive
            assert(S.MAX == 1 and S.MIN == 2)
            S.LoadBytes("bad;worse", false)
            assert(S.Find("so bad") and S.Censor("so bad") == "so ***")
            S.Reset()
            assert(not S.Find("so bad"))
        )");
    });
}

TEST_F(LanguageScripts, LoadTakesAWordListsBytesUnderItsOwnName) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A buffer is a string to Lua as a file's name is: bytes that no name can be are the buffer.
        ByteWriter zipped;
        // Compressed bytes can't be taken for a file name, so Load treats them as the buffer. In
        // the second call the line break in "bad;\nworse" does the same for plain text.
        // "bad;worse" alone could be a name, which is why the script passes it to LoadBytes.
        zipped.WriteBytes(AsBytes("bad;worse"));
        zipped.Compress();
        state->globals().Set("zipped", AsText(zipped.ToBuffer()));
        Check(R"(
            local S = host.keln.cpp.CppSensitive
            S.Load(zipped, true)
            assert(S.Censor("so bad") == "so ***")
            S.Load("bad;\nworse", false)
            assert(S.Censor("so bad") == "so ***")
            S.LoadBytes("bad;worse", false)
            assert(S.Censor("worse") == "*****")
        )");
    });
}

TEST_F(LanguageScripts, ScriptsReachTheDiagnostics) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // Adding the same function twice registers it once: the first message arrives a single
        // time, and one RemoveListener is enough to silence the second. Were additions counted,
        // #lines would not be 1.
        Check(R"(
            local H = host.keln.ExceptionHandler_Dll
            local lines = {}
            local function listen(content, stack, type) lines[#lines + 1] = content end
            H.logCallback:AddListener(listen)
            H.logCallback:AddListener(listen)
            H.InvokeLog("from script", "", host.platform.LogType.Error)
            H.logCallback:RemoveListener(listen)
            H.InvokeLog("unheard", "", host.platform.LogType.Error)
            assert(#lines == 1 and lines[1] == "from script")
            assert(host.keln.utils.memory.MemProfile.Sample():find("^Managed Heap Size :  "))
            assert(host.keln.utils.memory.ReportAsset.running == false)
        )");
    });
}

}  // namespace
}  // namespace keln
