/*
 * Drives XLang against a fake host that supplies the asset sheets, the stored settings, the start
 * reply and the Lua state. Parse makes a language current and fills the word table from
 * length-prefixed records; the asset look-ups, the script calls and RestoreUI then work from that
 * process-wide state. The order of calls matters: once a language has been read whole, parsing it
 * again is skipped until the current language changes or is cleared. A parse that fails does not
 * count as done, so the same language can be parsed again straight away.
 */
#include "framework/assets/lang/x_lang.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/core/error.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/script/lua_table.h"
#include "tests/framework/assets/lang/lang_fakes.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

/// The word table, the current language and the setting read from the store are the process's: each test runs in a
/// process of its own.
class XLangTest : public testing::Test {
protected:
    // The host member is built before this body runs, so Install receives a live object. Tests
    // change its fields afterwards and expect XLang to see the change on the next call.
    XLangTest() {
        support::StartDrivenPlatform();
        LangHost::Install(host);
    }
    // Takes the host out while the member still exists; members are destroyed only after this
    // body.
    ~XLangTest() override { LangHost::Install(nullptr); }

    // An absent key and a key with an empty value have to be told apart, so absence becomes a
    // marker text: "blank" gives "" while "nope" gives "<missing>".
    std::string Text(std::string_view key) {
        std::string text;
        return XLang::TryFind(key, text) ? text : "<missing>";
    }

    std::shared_ptr<FakeLangHost> host = std::make_shared<FakeLangHost>();
};

TEST_F(XLangTest, ParsesPairsAndSkipsTheLanguageThatIsCurrent) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        XLang::Parse("vi", LangFile({{"ok", "Đồng ý"}, {"", "empty key"}, {"blank", ""}}));
        EXPECT_EQ(XLang::currentLang(), "vi");
        EXPECT_EQ(Text("ok"), "Đồng ý");
        EXPECT_EQ(Text(""), "empty key");
        EXPECT_EQ(Text("blank"), "");
        EXPECT_EQ(Text("nope"), "<missing>");

        // "vi" is already current, so these bytes are not read and the first value stays.
        XLang::Parse("vi", LangFile({{"ok", "other"}}));
        EXPECT_EQ(Text("ok"), "Đồng ý");

        // After Init and the update event the current language is empty. That is what lets the
        // next parse of "vi" replace "Đồng ý" with "other" instead of being skipped.
        XLang::Init();
        XLang::Init();
        AssetDB::onAssetManagerUpdate().Invoke();
        EXPECT_EQ(XLang::currentLang(), "");
        XLang::Parse("vi", LangFile({{"ok", "other"}}));
        EXPECT_EQ(Text("ok"), "other");

        // Empty bytes are a valid file with no records: the language still changes and the words
        // of the old one go.
        XLang::Parse("en", {});
        EXPECT_EQ(Text("ok"), "<missing>");
    });
}

TEST_F(XLangTest, ABrokenFileFailsKeepsWhatWasReadAndLeavesTheLanguageToBeParsedAgain) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        XLang::Parse("en", LangFile({{"ok", "OK"}}));
        // Each string is a four-byte length and its bytes, so "a" and "A" take 5 bytes each and
        // the whole file takes 20. The positions in the errors below follow from this.
        const Bytes good = LangFile({{"a", "A"}, {"b", "B"}});
        ByteWriter huge;
        huge.WriteString("key");
        // A value length far beyond the data. The key ends at 7 and this length at 11, so the
        // failure is reported at p:11 with four bytes left before the end at 15.
        huge.WriteInt(0x7fffffff);
        huge.WriteInt(1);
        struct Case {
            std::string name;
            Bytes bytes;
            std::string error;
            std::string kept;
        };
        for (const Case& c : {
                 // With the last byte gone, the length of "B" is read up to 19 and its one byte is
                 // not there. The pair "a" was complete by then and stays; in the lone key case
                 // the value's length itself cannot be read, so no pair is added.
                 Case{"cut", Bytes(good.begin(), good.end() - 1), "p:19, size:1, end:19", "A"},
                 Case{"lone key", Bytes(good.begin(), good.begin() + 5), "p:5, size:4, end:5", "<missing>"},
                 Case{"huge count", huge.ToBuffer(), "p:11, size:2147483647, end:15", "<missing>"},
                 Case{"twice", LangFile({{"a", "A"}, {"a", "B"}}),
                      "An item with the same key has already been added. Key: a", "A"},
             }) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(support::ErrorOf([&] { XLang::Parse("vi", c.bytes); }), c.error);
            // The new language is current with the records read before the failure.
            EXPECT_EQ(XLang::currentLang(), "vi");
            EXPECT_EQ(Text("a"), c.kept);
            // The old language's words are gone although the new file failed; a failure does not
            // roll back to "en".
            EXPECT_EQ(Text("ok"), "<missing>");

            // "vi" is current here, yet this parse is not skipped, because the one before it
            // failed. Going back to "en" afterwards gives the next case a different language to
            // leave and the word "ok" to lose.
            XLang::Parse("vi", good);
            EXPECT_EQ(Text("b"), "B");
            XLang::Parse("en", LangFile({{"ok", "OK"}}));
        }
    });
}

TEST_F(XLangTest, ShortNamesPreferTheLanguageFolderThenTheDefault) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // A reference into the host's map, so that later lines can empty or replace the sheet in
        // place behind XLang's back.
        auto& sprites = host->sheets[LangSheet::Sprite];
        sprites = {{"btn", "Assets/Res/Lang/zh_cn/ui/btn.png"}, {"btn", "Assets/Res/Lang/vi/ui/btn.png"},
                   {"bg", "Assets/Res/Lang/zh_cn/a/bg.png"},    {"bg", "Assets/Res/Lang/zh_cn/b/bg.png"},
                   {"gb", "Assets/Res/Lang/en_gb/gb.png"},      {"fr", "Assets/Res/Lang/fr/fr.png"}};
        host->sheets[LangSheet::Audio] = {{"btn", "Assets/Res/Lang/vi/sound/btn.ogg"}};
        XLang::Parse("vi", {});
        // Starts with a leftover value so that the look-ups have to overwrite it; a miss sets it
        // to the empty string.
        std::string url = "stale";
        EXPECT_TRUE(XLang::FindSprite("btn", url));
        EXPECT_EQ(url, "Assets/Res/Lang/vi/ui/btn.png");
        // "bg" has no entry under the "vi" folder, so the default zh_cn folder answers. It is
        // listed twice there, and the later entry, b/bg.png, wins.
        EXPECT_TRUE(XLang::FindSprite("bg", url));
        EXPECT_EQ(url, "Assets/Res/Lang/zh_cn/b/bg.png");
        EXPECT_TRUE(XLang::FindAudio("btn", url));
        EXPECT_EQ(url, "Assets/Res/Lang/vi/sound/btn.ogg");
        // The entry exists, but under a folder that is neither the current language's nor the
        // default's, so it counts as a miss.
        EXPECT_FALSE(XLang::FindSprite("fr", url));
        EXPECT_EQ(url, "");
        EXPECT_FALSE(XLang::FindOversize("btn", url));
        EXPECT_FALSE(XLang::FindSprite("", url));

        // A full asset path is handed back as it stands, although no sheet lists it.
        EXPECT_TRUE(XLang::FindSprite("Assets/Res/Ui/x.png", url));
        EXPECT_EQ(url, "Assets/Res/Ui/x.png");

        // Hits and misses are both remembered, until a parse of another language.
        const int walks = host->walks;
        // With the sheet empty, "btn" can be found only from the remembered answer, and the
        // unchanged walk count shows that the miss for "fr" did not search again either.
        sprites.clear();
        EXPECT_TRUE(XLang::FindSprite("btn", url));
        EXPECT_FALSE(XLang::FindSprite("fr", url));
        EXPECT_EQ(host->walks, walks);

        sprites = {{"gb", "Assets/Res/Lang/en_gb/gb.png"}};
        XLang::Parse("en", {});
        EXPECT_EQ(XLang::root(), "Assets/Res/Lang/en");
        // The root has no closing slash and is a plain prefix of "Assets/Res/Lang/en_gb/gb.png",
        // so an entry of the en_gb folder is found while "en" is current.
        EXPECT_TRUE(XLang::FindSprite("gb", url));
        EXPECT_EQ(url, "Assets/Res/Lang/en_gb/gb.png");
        EXPECT_FALSE(XLang::FindSprite("btn", url));

        // The type name passed as the last argument is used for the error text when the kind is
        // not one that has language variants.
        EXPECT_EQ(support::ErrorOf([&] { XLang::Find(LangAssetKind::Other, "btn", url, "keln.ui.Font"); }),
                  "keln.ui.Font is not support lang element");
    });
}

TEST_F(XLangTest, TheSettingComesFromTheStoreThenTheStartReply) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        EXPECT_EQ(XLang::GetLangSetting(), "zh_cn");
        // An empty language in the reply counts as none, so the default stays.
        host->replyLang = "";
        EXPECT_EQ(XLang::GetLangSetting(), "zh_cn");
        host->replyLang = "vi";
        EXPECT_EQ(XLang::GetLangSetting(), "vi");
        // The store wins over the reply. The earlier calls found no stored value and did not fix
        // their answer, so this late entry still takes effect.
        host->settings["lang"] = "en";
        EXPECT_EQ(XLang::GetLangSetting(), "en");
        EXPECT_EQ(XLang::GetUIFile("en"), "Assets/Res/Lang/en/data.bytes");
        EXPECT_EQ(XLang::GetSenstivieFile("en"), "Assets/Res/Lang/en/sensitive_wordpool.bytes");
    });
}

// A chunk that registers a word module under the name given as its first argument. The second
// argument is put before each answer, which shows which state or module the words came from.
constexpr std::string_view kWordModule = R"(
local name, tag = ...
package.preload[name] = function()
    local m = { calls = {} }
    function m.init(lang) m.lang = lang end
    function m.getWord(n) return tag .. ":word" .. n end
    function m.get(key) return tag .. ":" .. key end
    return m
end)";

TEST_F(XLangTest, WordsComeFromTheScriptModuleAndFollowAReload) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        host->lua = LuaState::Create();
        host->lua->Load(kWordModule, "=words").Call(std::string("xlang"), std::string("first"));
        EXPECT_EQ(XLang::GetWord(7), "first:word7");
        EXPECT_EQ(XLang::GetString("hello"), "first:hello");

        // The functions of a closed state are bound again from the new one.
        host->lua->Close();
        // The new state has its own module with another tag, so "second:word1" can come only from
        // functions looked up again.
        host->lua = LuaState::Create();
        host->lua->Load(kWordModule, "=words").Call(std::string("xlang"), std::string("second"));
        EXPECT_EQ(XLang::GetWord(1), "second:word1");

        // No language has been parsed yet, so the module's lang is still nil; after the parse,
        // CallLang passes "vi" to its init.
        XLang::CallLang(*host->lua);
        EXPECT_EQ(host->lua->Run<std::string>("return tostring(require('xlang').lang)"), "nil");
        XLang::Parse("vi", {});
        XLang::CallLang(*host->lua);
        EXPECT_EQ(host->lua->Run<std::string>("return require('xlang').lang"), "vi");
    });
}

TEST_F(XLangTest, TheModuleNameIsAnArgumentAndAMissingModuleFails) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        host->lua = LuaState::Create();
        // The quote in this name would end a Lua string literal if the name were pasted into chunk
        // text. It resolves only when it is passed as a value.
        const std::string odd = "w') os.exit(1) --";
        // An empty name is ignored and the default module name stays.
        XLang::SetLua("");
        EXPECT_EQ(XLang::luaName(), "xlang");
        XLang::SetLua(odd);
        EXPECT_EQ(support::ErrorOf([] { XLang::GetWord(1); }), odd + ".lua lost");
        // The failed look-up above is not remembered: once the module is registered, the next call
        // finds it.
        host->lua->Load(kWordModule, "=words").Call(odd, std::string("odd"));
        EXPECT_EQ(XLang::GetString("k"), "odd:k");

        // Without a state the call must throw; the text of the error is left open.
        host->lua = nullptr;
        EXPECT_NE(support::ErrorOf([] { XLang::GetString("k"); }), "no error");
    });
}

// An element whose shown text changes only through Restore, so "unchanged" afterwards proves that
// RestoreUI passed it by.
class Label : public Behaviour, public ILangElement {
public:
    bool multiLang() const override { return follows; }
    void setMultiLang(bool value) override { follows = value; }
    std::string langContent() const override { return shown; }
    std::string langKey() const override { return key; }
    void setLangKey(std::string value) override { key = std::move(value); }
    void Restore(std::string val) override { shown = std::move(val); }

    bool follows = true;
    std::string key;
    std::string shown = "unchanged";
};

TEST_F(XLangTest, RestoringATreeTouchesOnlyElementsThatFollowTheLanguage) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // The component type has to be registered before AddComponent can create it.
        RegisterClass<Label, Behaviour>(Module::Create("lang_test"), "test.Label");
        XLang::Parse("en", LangFile({{"title", "Title"}, {"quit", "Quit"}}));
        const Ref<SceneObject> root = SceneObject::Create("ui");
        // A root without a collection is accepted and left alone.
        XLang::RestoreUI(root->transform());

        const auto collection = root->AddComponent<MultiLangCollection_Dll>();
        // Each label sits on an object of its own that is not attached to the root, so RestoreUI
        // can reach it only through the collection's list. The key names the object first and is
        // moved into the label after that.
        auto add = [&](std::string key, bool follows) {
            const auto label = SceneObject::Create(key)->AddComponent<Label>();
            label->key = std::move(key);
            label->follows = follows;
            collection->multiLangList.push_back(label);
            return label;
        };
        const auto title = add("title", true);
        const auto quit = add("quit", false);
        const auto missing = add("missing", true);
        // The list may hold a component that is not a label, here the collection itself, and an
        // empty reference. Both have to be passed over without stopping the walk.
        collection->multiLangList.push_back(collection);
        collection->multiLangList.push_back({});
        XLang::RestoreUI(root->transform());
        EXPECT_EQ(title->shown, "Title");
        EXPECT_EQ(quit->shown, "unchanged");
        // A key without a word keeps the text it had rather than showing an empty one.
        EXPECT_EQ(missing->shown, "unchanged");
    });
}

}  // namespace
}  // namespace keln
