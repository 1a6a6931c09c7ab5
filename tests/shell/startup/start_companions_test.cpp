#include <fmt/core.h>
#include <gmock/gmock.h>

#include "framework/assets/startup/game_arguments.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/file.h"
#include "platform/json/record_mapping.h"
#include "platform/modules/code_modules.h"
#include "platform/modules/module_metadata.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/registration.h"
#include "platform/scene/scene_object.h"
#include "shell/startup/aot_using.h"
#include "shell/startup/game_starter.h"
#include "shell/startup/hotfix_entry.h"
#include "shell/startup/hotfix_meta.h"
#include "shell/startup/native_bridge.h"
#include "shell/startup/start_components.h"
#include "tests/shell/android/shell_bridge_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"

namespace shell {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace platform;
using keln::GlobalLogger::Release;

class StartModule : public keln::ShellBridge {
protected:
    std::vector<std::string> Logged(LogType type) {
        Release();
        return log.messages(type);
    }

    support::LogCapture log;
};

Bytes TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(StartModule, MetadataIsCheckedAgainstTheClientsModules) {
    EXPECT_EQ(HotfixMeta::load_metadata(WriteMetadata(*Module::Find("ui")), "asm/metadata/ui.bytes"), 0);
    const std::string mismatch = R"({"module":"ui","interfaceVersion":1,"types":["keln.NoSuchWidget"]})";
    EXPECT_EQ(HotfixMeta::load_metadata(TextBytes(mismatch), "asm/metadata/ui.bytes"), 3);
    EXPECT_EQ(HotfixMeta::load_metadata(TextBytes(R"({"module":"nowhere","interfaceVersion":1,"types":[]})"),
                                        "asm/metadata/keln.bytes"),
              2);
    EXPECT_EQ(HotfixMeta::load_metadata(TextBytes("\x7f"
                                                  "ELF"),
                                        "asm/metadata/bad.bytes"),
              1);
    EXPECT_THAT(Logged(LogType::Error),
                ElementsAre(HasSubstr("load meta asm/metadata/ui.bytes fail, err:Mismatch"),
                            HasSubstr("load meta asm/metadata/keln.bytes fail, err:UnknownModule"),
                            HasSubstr("load meta asm/metadata/bad.bytes fail, err:BadImage")));
    // Seven files, the framework's own last.
    ASSERT_EQ(HotfixMeta::metadatas().size(), 7u);
    EXPECT_EQ(HotfixMeta::metadatas().back(), "keln.dll");
    for (const std::string& name : HotfixMeta::metadatas()) EXPECT_TRUE(name.ends_with(".dll")) << name;
}

TEST_F(StartModule, AotUsingLogsEachKeptTypeWhenItStarts) {
    SceneObject::Create("aot")->AddComponent<AOTUsing>();
    EXPECT_THAT(Logged(LogType::Log), IsEmpty());
    support::RunFrames(1);
    std::vector<std::string> expected;
    ASSERT_EQ(AOTUsing::usingTypes().size(), 9u);
    for (const Type* type : AOTUsing::usingTypes()) {
        ASSERT_NE(type->module(), nullptr) << type->fullName() << " is not registered";
        expected.push_back(fmt::format("{}start {}\r\n", keln::GlobalLogger::HEAD, type->name()));
    }
    EXPECT_EQ(Logged(LogType::Log), expected);
}

TEST_F(StartModule, HostCommandsAreAnsweredAndMalformedOnesLogged) {
    Hear({"requestPermission", "requestCharge"});
    const Ref<NativeBridge> bridge = SceneObject::Create("NativeBridge")->AddComponent<NativeBridge>();
    bridge->OnAndroidCall(R"({"method":"requestPermission","guid":4})");
    for (const char* malformed : {"{\"method\":", "[]", "", "\"requestPermission\""}) bridge->OnAndroidCall(malformed);
    EXPECT_THAT(replies, ElementsAre(R"({"method":"requestPermission","guid":4,"result":true})"));
    EXPECT_EQ(Logged(LogType::Error).size(), 4u);

    // By name, as the host calls it.
    support::RunChunk(*LuaState::Create(), R"(
        local bridge = host.platform.SceneObject.Find('NativeBridge'):GetComponent(host.main.NativeBridge)
        bridge:OnAndroidCall('{"method":"requestCharge","guid":5}')
    )");
    EXPECT_THAT(replies.back(), HasSubstr(R"("error":"unsupported_platform_command")"));
}

TEST_F(StartModule, TheStepGatesTextShowsWhatItIsGiven) {
    const Ref<AText> text = SceneObject::Create("gate")->AddComponent<AText>();
    keln::IValueField<std::string>& field = *text;
    field.SetValue("Before StartTask");
    EXPECT_EQ(text->text(), "Before StartTask");
    EXPECT_EQ(field.GetValue(), "Before StartTask");
}

TEST_F(StartModule, TheComponentsArePlacedByTheirNames) {
    for (const char* name :
         {"main.LayerSetting", "main.PreloadUIPrefabRoot", "main.ExceptionHandler", "main.PreloadText",
          "main.PreloadImage", "main.GameDataWatcher", "main.AText", "main.AClicker", "main.NativeBridge",
          "main.AOTUsing", "main.DragSystem", "main.AStepper", "main.GameStarter"}) {
        const Type* type = Type::Find(name);
        ASSERT_NE(type, nullptr) << name;
        const Ref<SceneObject> holder = SceneObject::Create(name);
        holder->SetActive(false);
        EXPECT_TRUE(holder->AddComponent(*type)) << name;
    }
}

TEST_F(StartModule, TheStarterTakesItsSettingsAsAScenesJsonGivesThem) {
    const Ref<SceneObject> holder = SceneObject::Create("Boot");
    holder->SetActive(false);
    const Ref<GameStarter> starter = holder->AddComponent<GameStarter>();
    EXPECT_EQ(starter->hotfixBar, "sub_0/bar");
    EXPECT_EQ(starter->args.activity, "main.GameActivity");
    FillRecordStrictly(Value(Ref<Object>(starter)), Json::Parse(R"({
        "hotfixPrefab": "Assets/Res/UI/loading.prefab",
        "args": {"androidPackage": "com.wexo.zu", "entryLog": "OutputLog, StepByStep", "assetLog": 1,
                 "configURIs": ["https://a/c.json", "https://b/c.json|https://c/c.json"], "uriIndex": 1,
                 "assemblies": ["hotfix"], "activity": "main.Game", "entrance": "gate"}})"),
                       {});
    EXPECT_EQ(starter->hotfixPrefab, "Assets/Res/UI/loading.prefab");
    EXPECT_EQ(starter->args.entryLog,
              static_cast<keln::EntryLogPolicy>(static_cast<int32_t>(keln::EntryLogPolicy::OutputLog) |
                                                static_cast<int32_t>(keln::EntryLogPolicy::StepByStep)));
    EXPECT_EQ(starter->args.GetConfigURL(), "https://b/c.json|https://c/c.json");
    EXPECT_EQ(starter->args.activity, "main.Game");
}

class Entry : public StartModule {
protected:
    /// A module is never unloaded: the process loads the game once, and each test lists it as loaded on its own.
    static Module& LoadGame() {
        static Module& game = CodeModules::Load(ReadFile(KELN_MODULE_FOLDER "/shell/hotfix.bytes"));
        keln::HotfixDll::hotAssemblies().push_back(&game);
        return game;
    }

    ~Entry() override { keln::HotfixDll::hotAssemblies() = loaded_; }

private:
    const std::vector<Module*> loaded_ = keln::HotfixDll::hotAssemblies();
};

TEST_F(Entry, StartIsCalledWithTheArgumentsAndItsRoutineReturned) {
    const Module& game = LoadGame();
    keln::GameArguments args;
    args.entrance = "gate 3";
    args.root = SceneObject::Create("Boot");
    Routine routine = HotfixEntry::Launch("main.GameActivity", BorrowedValue(args));
    const Type& activity = *game.FindType("main.GameActivity");
    EXPECT_EQ(activity.Call("given", {}), Value("gate 3@Boot"));
    // The module counts the steps of every run in the process.
    const int64_t before = FromValue<int64_t>(activity.Call("steps", {}));
    int32_t yields = 0;
    while (routine.Step()) ++yields;
    EXPECT_EQ(yields, 3);
    EXPECT_EQ(activity.Call("steps", {}), Value(before + 4));
    DestroyImmediate(args.root);
}

TEST_F(Entry, EachMissingPieceHasItsOwnError) {
    EXPECT_THROW(
        {
            try {
                HotfixEntry::Launch("main.GameActivity", {});
            } catch (const HotfixEntry::MissingModuleError& e) {
                EXPECT_STREQ(e.what(), "Assemly game is nil");
                throw;
            }
        },
        HotfixEntry::MissingModuleError);

    // A type of that name in the client is not the game's.
    // A module lives as long as the process.
    if (!Module::Find("decoy")) {
        RegisterStatic(Module::Create("decoy"), "main.Decoy").StaticMethod("Start", [](Value) { return Routine(); });
    }
    LoadGame();
    struct Case {
        std::string activity;
        std::string message;
    };
    for (const Case& c : {Case{"main.Absent", "main.Absent is nil"}, Case{"main.Decoy", "main.Decoy is nil"}}) {
        try {
            HotfixEntry::Launch(c.activity, {});
            ADD_FAILURE() << c.activity;
        } catch (const HotfixEntry::MissingTypeError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    try {
        HotfixEntry::Launch("main.Startless", {});
        ADD_FAILURE();
    } catch (const HotfixEntry::MissingStartError& e) {
        EXPECT_STREQ(e.what(), "main.Startless.Start is nil");
    }
    for (const char* activity : {"main.NoRoutine", "main.NullRoutine"}) {
        EXPECT_THROW(HotfixEntry::Launch(activity, {}), InvalidOperationError) << activity;
    }
    EXPECT_THROW(HotfixEntry::Launch("main.Throwing", {}), InvalidOperationError);
}

}  // namespace
}  // namespace shell
