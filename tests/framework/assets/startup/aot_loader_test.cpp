#include "framework/assets/startup/aot_loader.h"

#include <gmock/gmock.h>

#include "framework/assets/register_types.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/game_arguments.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;

/// The loading bar's widget.
class Bar final : public Behaviour, public IValueField<float> {
public:
    void SetValue(float value) override { shown.push_back(value); }
    float GetValue() const override { return shown.empty() ? 0 : shown.back(); }
    std::vector<float> shown;
};

/// Takes `frames` frames, reporting its share done after each, and fails at the end when told to.
class StepTask final : public AppAotTask {
public:
    StepTask(std::string name, int frames, std::vector<std::string>& trace, bool fails = false)
        : _name(std::move(name)), _frames(frames), _trace(trace), _fails(fails) {}

    Routine Start() override {
        _trace.push_back("start " + _name);
        for (int frame = 1; frame <= _frames; ++frame) {
            progress = static_cast<float>(frame) / static_cast<float>(_frames);
            co_yield Wait::Frame();
        }
        error = _fails;
        errmsg = "it broke";
    }
    std::string_view className() const override { return _name; }

private:
    std::string _name;
    int _frames;
    std::vector<std::string>& _trace;
    bool _fails;
};

class TaskRunner : public testing::Test {
protected:
    TaskRunner() {
        support::StartDrivenPlatform();
        if (!Module::Find("startup_tests"))
            RegisterClass<Bar, Behaviour>(Module::Create("startup_tests"), "startup_tests.Bar");
    }
    ~TaskRunner() override { BreakStep::policy() = policy; }

    template <class... Steps>
    Routine Run(Steps... steps) {
        std::vector<std::unique_ptr<AppAotTask>> tasks;
        (tasks.push_back(std::make_unique<StepTask>(steps.first, steps.second, trace, steps.first == failing)), ...);
        return loader->RunTasks(std::move(tasks));
    }
    std::vector<std::string> Errors() const {
        GlobalLogger::Release();
        std::vector<std::string> lines;
        for (const std::string& line : log.messages(LogType::Error)) lines.push_back(line.substr(0, line.find('\r')));
        return lines;
    }

    const EntryLogPolicy policy = BreakStep::policy();
    std::shared_ptr<AppAotLoader> loader = std::make_shared<AppAotLoader>();
    std::vector<std::string> trace;
    std::string failing;
    support::LogCapture log;
};

TEST_F(TaskRunner, EachTaskStepCostsOneFrameAndFeedsTheBar) {
    const Ref<Bar> bar = SceneObject::Create("bar")->AddComponent<Bar>();
    loader->setBar(bar);
    Routine run = Run(std::pair{"AppAot_A", 2}, std::pair{"AppAot_B", 0}, std::pair{"AppAot_C", 1});
    int frames = 0;
    while (run.Step()) ++frames;
    EXPECT_EQ(frames, 3);
    EXPECT_THAT(trace, ElementsAre("start AppAot_A", "start AppAot_B", "start AppAot_C"));
    EXPECT_THAT(bar->shown, ElementsAre(0.5f, 1.0f, 1.0f));

    // Once the widget is gone nothing feeds it.
    Bar* widget = bar.get();
    DestroyImmediate(Ref<Object>(bar->sceneObject()));
    Routine again = Run(std::pair{"AppAot_D", 1});
    while (again.Step()) {
    }
    EXPECT_EQ(widget->shown.size(), 3u);
}

TEST_F(TaskRunner, HeldGatePausesBeforeEveryTask) {
    int holder = 0;
    BreakStep::policy() = EntryLogPolicy::StepByStep;
    BreakStep::Lock(&holder);
    Routine run = Run(std::pair{"AppAot_A", 0}, std::pair{"AppAot_B", 0});
    EXPECT_TRUE(run.Step());
    EXPECT_TRUE(run.Step());
    EXPECT_THAT(trace, testing::IsEmpty());
    BreakStep::nextStep() = true;
    EXPECT_TRUE(run.Step());
    EXPECT_THAT(trace, ElementsAre("start AppAot_A"));
    BreakStep::nextStep() = true;
    EXPECT_FALSE(run.Step());
    std::vector<std::string> pauses;
    for (const std::string& line : log.messages(LogType::Log)) {
        if (line.starts_with("Pause: ")) pauses.push_back(line);
    }
    EXPECT_THAT(pauses, ElementsAre("Pause: Before AppAot_A", "Pause: Before AppAot_B"));
    BreakStep::Unlock(&holder);
}

TEST_F(TaskRunner, TaskEndingInErrorLogsOneLineAndStallsForGood) {
    failing = "AppAot_A";
    Routine run = Run(std::pair{"AppAot_A", 1}, std::pair{"AppAot_B", 0});
    for (int frame = 0; frame < 50; ++frame) EXPECT_TRUE(run.Step());
    EXPECT_THAT(trace, ElementsAre("start AppAot_A"));
    EXPECT_THAT(Errors(), ElementsAre("[GlobalLog]keln.assetdb.AppAot_A error: it broke"));
}

TEST(GameArguments, ConfigUrlIsTheEntryAtTheIndexOrNone) {
    GameArguments arguments;
    EXPECT_EQ(arguments.activity, "main.GameActivity");
    arguments.configURIs = {"https://a/config", "https://b/config"};
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "https://a/config"}, {1, "https://b/config"}, {2, "__none_config_uri__"}, {-1, "__none_config_uri__"}};
    for (const auto& [index, expected] : cases) {
        arguments.uriIndex = index;
        EXPECT_EQ(arguments.GetConfigURL(), expected) << index;
    }
}

TEST(HotfixDll, TryGetMatchesTheModulesOwnName) {
    // The modules it makes stay for the life of their process, and the name "hotfix" is the code module's.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        EXPECT_EQ(HotfixDll::TryGet("hotfix"), nullptr);
        Module& other = Module::Create("alpha");
        Module& hotfix = Module::Create("hotfix");
        HotfixDll::hotAssemblies() = {&other, &hotfix};
        EXPECT_EQ(HotfixDll::TryGet("hotfix"), &hotfix);
        EXPECT_EQ(HotfixDll::TryGet("Hotfix"), nullptr);
    });
}

/// Runs `chunk` in a launch of its own that has registered its types and started nothing yet: the loader and the gate's
/// policy are the process's, and these tests check them before any start-up.
void RunBeforeAnyStartUp(const char* chunk) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        support::StartDrivenPlatform();
        RegisterAssetTypes();
        const std::shared_ptr<LuaState> state = LuaState::Create();
        support::RunChunk(*state, chunk);
    });
}

TEST(StartupScripts, ScriptsSetUpTheArgumentsAndTheLoader) {
    RunBeforeAnyStartUp(R"(
            local k = host.keln
            local args = k.GameArguments()
            assert(args.activity == "main.GameActivity" and args.uriIndex == 0)
            args.configURIs = { "https://a/config" }
            assert(args:GetConfigURL() == "https://a/config")
            args.uriIndex = 1
            assert(args:GetConfigURL() == "__none_config_uri__")
            args.entryLog = k.EntryLogPolicy.StepByStep
            local setting = k.AotLoaderSetting()
            setting.bar = "sub_0/bar"
            local loader = k.AotLoaderFactory.GetLoader()
            loader.loaderBar = setting
            loader.assemblies = { "hotfix" }
            loader.metadatas = { "keln.dll" }
            assert(loader.loaderBar.bar == "sub_0/bar" and loader.assemblies[1] == "hotfix")
            assert(not loader.remoteHigh and loader.localVer.version == 0)
            assert(not k.HotfixDll.TryGet("hotfix") and #k.HotfixDll.hotAssemblies == 0)
            k.BreakStep.policy = args.entryLog
            assert(k.BreakStep.policy == k.EntryLogPolicy.StepByStep)
        )");
}

TEST(StartupScripts, ScriptsReadTheLoaderButCannotStartLoadingCode) {
    RunBeforeAnyStartUp(R"(
            local k = host.keln
            local loader = k.AotLoaderFactory.GetLoader()
            assert(loader.localVer.version == 0 and not loader.remoteHigh)
            assert(not pcall(function() loader:Start() end) and k.IAotLoader.Start == nil and k.AppAotTask.Start == nil)
            for _, name in ipairs({ "AppAot_Sdk", "AppAot_LoadAssembly", "AppAot_LoadHotfix", "AppAot_LoadHotMeta" }) do
                assert(not pcall(function() return k[name]() end), name)
                assert(k[name].Start == nil, name)
            end
        )");
}

}  // namespace
}  // namespace keln
