#include <fmt/core.h>
#include <gmock/gmock.h>

#include <optional>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_load_log.h"
#include "framework/assets/startup/break_step.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/canvas/canvas.h"
#include "platform/device/preferences.h"
#include "platform/modules/module_metadata.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"
#include "platform/scene/scene.h"
#include "shell/errors/client_error_log.h"
#include "shell/startup/a_stepper.h"
#include "shell/startup/game_starter.h"
#include "shell/startup/hotfix_meta.h"
#include "shell/startup/native_bridge.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/shell/android/shell_bridge_fixture.h"
#include "tests/shell/process_state.h"
#include "tests/support/interactive_canvas.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_input.h"
#include "tests/support/test_process.h"

namespace shell {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace platform;
using keln::startup_test::CatalogueFile;
using keln::startup_test::VersionFile;

constexpr char kModule[] = "asm/hotfix/hotfix.bytes";

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

/// The first scene of a packed release 1 whose entry module is the test's, with a configuration page that names the
/// site and keeps hot loading off.
class FirstScene : public keln::ShellBridge {
protected:
    /// The road loads the game's module and starts the process's services, so each test runs it in a launch of its
    /// own; this builds the scene there and stops the site before the launch ends, since it ends without destructors.
    class Launch {
    public:
        explicit Launch(FirstScene& scene) : scene_(scene) { scene_.Build(); }
        ~Launch() { scene_.site.reset(); }
        Launch(const Launch&) = delete;
        Launch& operator=(const Launch&) = delete;

    private:
        FirstScene& scene_;
    };

    virtual void Build() {
        site.emplace();
        keln::ThreadSystem::Setup();
        const std::string game = Text(ReadFile(KELN_MODULE_FOLDER "/shell/hotfix.bytes"));
        Pack("version.ver", VersionFile(1));
        Pack("bundle.ver", CatalogueFile(1, {{kModule, 1, game}}, keln::AssetStorge::Stream));
        Pack(kModule, game);
        for (const std::string& name : HotfixMeta::metadatas()) {
            const std::string module = name == "keln.dll" ? "assets" : name.substr(0, name.size() - 4);
            Pack("asm/metadata/" + name.substr(0, name.size() - 4) + ".bytes",
                 Text(WriteMetadata(*Module::Find(module))));
        }
        site->Put("config.json", Json::Object({{"LoginServerURL", "https://login"},
                                               {"AccountURL", "https://account/"},
                                               {"ErrorLogURL", "https://localhost:9/api/client-errors"},
                                               {"ResourceURL", site->RootOf("ok")},
                                               {"HotAsset", "false"}})
                                     .ToString());
        configUrl = site->RootOf("ok") + "/android/res/config.json";

        boot = SceneObject::Create("Boot");
        boot->SetActive(false);
        starter = boot->AddComponent<GameStarter>();
        boot->AddComponent<NativeBridge>();
        starter->args.androidPackage = "com.wexo.zu";
        starter->args.configURIs = {"https://unused/config.json", configUrl};
        starter->args.uriIndex = 1;
        starter->args.assemblies = {"hotfix"};
        starter->args.entrance = "gate 3";
        starter->args.assetLog = 5;
    }

    ~FirstScene() override {
        if (boot) DestroyImmediate(boot);
    }

    const Type& Activity() const { return *keln::HotfixDll::TryGet("hotfix")->FindType("main.GameActivity"); }
    int32_t GameSteps() const {
        const Module* game = keln::HotfixDll::TryGet("hotfix");
        return game ? FromValue<int32_t>(Activity().Call("steps", {})) : 0;
    }
    std::vector<std::string> Lines(LogType type) {
        keln::GlobalLogger::Release();
        return log.messages(type);
    }

    void Pack(const std::string& name, const std::string& content) const {
        keln::shell::ProcessFolder::Packed().Write(name, content);
    }

    std::optional<keln::net_test::ResourceSite> site;
    std::string configUrl;
    Ref<SceneObject> boot;
    Ref<GameStarter> starter;
    support::LogCapture log;
};

TEST_F(FirstScene, TheRoadRunsFromWakeToTheGamesEntry) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Launch launch(*this);
        boot->SetActive(true);
        // The first step runs inside the wake: the services are up before any frame.
        EXPECT_EQ(starter->args.root, boot);
        EXPECT_EQ(boot->scene(), Scene::Persistent());
        EXPECT_EQ(keln::BreakStep::policy(), static_cast<keln::EntryLogPolicy>(0));
        EXPECT_EQ(keln::AssetLoadLog::policy(), static_cast<keln::AssetLogPolicy>(5));
        EXPECT_EQ(keln::NativeManager::debugConfigHttp(), configUrl);
        EXPECT_EQ(keln::NativeManager::AndroidPackage(), "com.wexo.zu");
        EXPECT_EQ(keln::AssetDB::readMode(), keln::AssetReadMode::AssetBundle);
        EXPECT_EQ(Device::sleepTimeout(), SleepTimeout::Never);
        EXPECT_TRUE(keln::AssetSheet::reserveCB());
        EXPECT_EQ(keln::AndroidPlayerNative::host(), Ref<Behaviour>(starter));
        // The loader has had its first step too: it took the bridge, which is now the shell's.
        EXPECT_NE(std::dynamic_pointer_cast<keln::AndroidPlayerNative>(keln::NativeManager::native()), nullptr);

        ASSERT_TRUE(RunFramesUntil([&] { return GameSteps() >= 1; }, 0.02));
        EXPECT_EQ(FromValue<std::string>(Activity().Call("given", {})), "gate 3@Boot");
        // The game's waits of 1000 s are not honoured: one step a frame.
        support::RunFrames(5);
        EXPECT_EQ(GameSteps(), 4);

        EXPECT_THAT(Lines(LogType::Log), Contains(HasSubstr("game awake now")));
        // The start reply came from the page lookup, and every metadata file was accepted.
        EXPECT_EQ(Preferences::GetString("ZuConfigURL"), configUrl);
        EXPECT_EQ(Preferences::GetString("ZuAccountURL"), "https://account");
        EXPECT_EQ(keln::ClientErrorLog::endpoint(), "https://localhost:9/api/client-errors");
        EXPECT_EQ(keln::HotfixDll::hotMetaUploaded().size(), HotfixMeta::metadatas().size());
        EXPECT_THAT(Lines(LogType::Error), IsEmpty());
        EXPECT_THAT(Lines(LogType::Exception), IsEmpty());
    });
}

TEST_F(FirstScene, StepByStepWithoutAStepperPassesEveryPause) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Launch launch(*this);
        starter->args.entryLog = keln::EntryLogPolicy::StepByStep;
        boot->SetActive(true);
        ASSERT_TRUE(RunFramesUntil([&] { return GameSteps() >= 1; }, 0.02));
        EXPECT_THAT(Lines(LogType::Log), Not(Contains(HasSubstr("Pause: "))));
    });
}

/// The step gate on an overlay canvas: its text above, its button below.
class SteppedScene : public FirstScene {
protected:
    void Build() override {
        FirstScene::Build();
        canvas = support::InteractiveCanvas();
        const Ref<RectTransform> gate = RectTransform::Create("Stepper", canvas);
        stepper = gate->sceneObject()->AddComponent<AStepper>();
        stepper->text = RectTransform::Create("Label", gate)->sceneObject()->AddComponent<AText>();
        stepper->clicker = support::PlaceControl<AClicker>("Next", canvas, {10, 10, 100, 40});
        starter->stepper = stepper;
        starter->args.entryLog = keln::EntryLogPolicy::StepByStep;
    }
    ~SteppedScene() override {
        if (canvas) DestroyImmediate(canvas->sceneObject());
    }

    /// Frames until a pause waits, or the game has begun.
    bool AwaitPause() {
        return RunFramesUntil([&] { return !keln::BreakStep::nextStep() || GameSteps() > 0; }, 0.02);
    }

    Ref<RectTransform> canvas;
    Ref<AStepper> stepper;
    static constexpr Vector2 kButton{60, 30};
};

TEST_F(SteppedScene, EachClickReleasesOnePauseInOrder) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Launch launch(*this);
        boot->SetActive(true);
        std::vector<std::string> shown;
        for (int click = 0; click < 40 && GameSteps() == 0; ++click) {
            ASSERT_TRUE(AwaitPause());
            if (GameSteps() > 0) break;
            shown.push_back(stepper->text->text());
            // Without a click the pause holds, whatever time passes.
            support::RunFrames(3, 1.0);
            ASSERT_FALSE(keln::BreakStep::nextStep());
            ASSERT_EQ(stepper->text->text(), shown.back());
            support::ClickAt(kButton);
        }
        ASSERT_GT(GameSteps(), 0);

        std::vector<std::string> expected = {"start cpp dll", "static const property init", "load hot fix"};
        ASSERT_GE(shown.size(), expected.size());
        EXPECT_EQ(std::vector(shown.begin(), shown.begin() + 3), expected);
        EXPECT_THAT(shown, Contains("load_assembly hotfix"));
        std::vector<std::string> metas;
        for (const std::string& name : shown) {
            if (name.starts_with("load meta:")) metas.push_back(name.substr(10));
        }
        EXPECT_THAT(metas, ElementsAreArray(HotfixMeta::metadatas()));
        EXPECT_EQ(shown[3], "Before AppAot_Sdk");
        // Each pause was logged as it began.
        std::vector<std::string> logged;
        for (const std::string& line : Lines(LogType::Log)) {
            if (const size_t at = line.find("Pause: "); at != std::string::npos) {
                logged.push_back(line.substr(at + 7, line.find("\r\n") - at - 7));
            }
        }
        EXPECT_EQ(logged, shown);

        // The gate is held while the game's routine runs, and let go when it ends: a later pause passes at once.
        support::RunFrames(5);
        ASSERT_EQ(GameSteps(), 4);
        Routine later = keln::BreakStep::Pause("after the road");
        EXPECT_FALSE(later.Step());
    });
}

TEST_F(FirstScene, AnIndexOutsideTheAddressesNamesNoPage) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Launch launch(*this);
        starter->args.uriIndex = -1;
        boot->SetActive(true);
        EXPECT_EQ(keln::NativeManager::debugConfigHttp(), "__none_config_uri__");
        // Nothing answers there, so the loader's configuration task fails and start-up stays where it is.
        const auto failed = [&] {
            for (const std::string& line : Lines(LogType::Error)) {
                if (line.find("load config fail") != std::string::npos) return true;
            }
            return false;
        };
        ASSERT_TRUE(RunFramesUntil(failed, 0.25));
        support::RunFrames(20, 1.0);
        EXPECT_EQ(GameSteps(), 0);
    });
}

TEST_F(FirstScene, AMissingEntryTypeEndsStartUpWithItsName) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const Launch launch(*this);
        starter->args.activity = "main.Lost";
        boot->SetActive(true);
        ASSERT_TRUE(RunFramesUntil([&] { return !Lines(LogType::Exception).empty(); }, 0.02));
        EXPECT_THAT(Lines(LogType::Exception), ElementsAre(HasSubstr("main.Lost is nil")));
    });
}

TEST_F(FirstScene, ReserveMapMakesRoomWithoutGrowing) {
    keln::AssetSheet::IdMap ids;
    keln::AssetSheet::GuidMap guids;
    GameStarter::reserve_map(ids, guids, 500);
    const size_t idRoom = ids.capacity();
    const size_t guidRoom = guids.capacity();
    EXPECT_GE(idRoom, 500u);
    for (int i = 0; i < 500; ++i) {
        ids.try_emplace(std::to_string(i), i);
        guids.try_emplace(keln::HashCode{static_cast<uint32_t>(i), 1, 2, 3}, nullptr);
    }
    EXPECT_EQ(ids.capacity(), idRoom);
    EXPECT_EQ(guids.capacity(), guidRoom);
}

}  // namespace
}  // namespace shell
