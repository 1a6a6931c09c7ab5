/*
 * Checks the loading bar of start-up at two levels. The fixture's tests pack a bundle with one
 * template, run the bar task alone on a loader made by hand, and look at what it leaves there: the
 * shown object, the template's catalogue entry and the progress widget found by its path. The last
 * test runs the whole start-up against a test site in a process of its own, records each value
 * that the bar is given, and checks that the bar is gone at the end.
 */
#include <gmock/gmock.h>

#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/startup/aot_tasks.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"
#include "tests/framework/assets/startup/startup_road.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

constexpr const char* kBarTemplate = "Assets/Res/ui/loading.prefab";

/// The loading bar's progress widget.
class Bar final : public Behaviour, public IValueField<float> {
public:
    void SetValue(float value) override { shown = value; }
    float GetValue() const override { return shown; }
    // Starts below the range of progress, so a widget that was never set differs from one set to
    // 0.
    float shown = -1;
};

/// A packed bundle with the loading-bar template: a root with the bar two levels down, placed off the origin.
class LoadingBar : public testing::Test, public bundle_test::BundleCatalogue {
protected:
    // The component type has to be registered before the template is loaded, because the
    // template's JSON names it by string. The catalogue is made current last, when its entry is
    // in. The loader's remoteHigh is set because the task shows no bar without a newer remote
    // version.
    LoadingBar() {
        ThreadSystem::Setup();
        if (!Module::Find("bar_tests")) RegisterClass<Bar, Behaviour>(Module::Create("bar_tests"), "bar_tests.Bar");
        const std::string content = support::BundleBytes({{kBarTemplate, R"({
            "name": "Loading",
            "active": false,
            "components": [{"$type": "platform.Transform", "localPosition": [3, 4, 0]}],
            "children": [{"name": "sub_0", "children": [{"name": "bar", "components": [{"$type": "bar_tests.Bar"}]}]}]
        })"}},
                                                         "ui.ab");
        Place(*Record("ui.ab", AssetStorge::Stream, content), content);
        // The task is given only the template's path; this entry leads from the path to the bundle
        // that holds it.
        prefab = std::make_shared<Asset_Prefab>();
        prefab->file = kBarTemplate;
        prefab->bundleName = "ui.ab";
        db->Add(AssetType::Prefab, prefab);
        db->MakeCurrent();
        loader->remoteHigh = true;
        loader->setRoot(root);
        // The root stands away from the origin so that the test can tell a kept local position
        // from a kept world position: the template's (3, 4, 0) stays as it is in the first case
        // and would become (-7, 4, 0) in the second.
        root->transform()->setLocalPosition({10, 0, 0});
    }
    ~LoadingBar() override {
        // Gives pending coroutine work one more turn, then clears the current catalogue, which is
        // shared by the process and would otherwise reach the next test.
        CoroutineTask::Update();
        AssetDB::SetInstance(nullptr);
    }

    // Steps the bar task until its routine ends. The routine must not outlive the local task, so
    // it is run out here. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Show(AotLoaderSetting setting) {
        loader->setLoaderBar(std::move(setting));
        AppAot_LoadBar task;
        task.entity = loader.get();
        Routine run = task.Start();
        ASSERT_TRUE(net_test::RunFramesUntil([&] { return !run.Step(); }));
    }

    std::shared_ptr<AppAotLoader> loader = std::make_shared<AppAotLoader>();
    Ref<SceneObject> root = SceneObject::Create("GameStarter");
    std::shared_ptr<Asset_Prefab> prefab;
};

TEST_F(LoadingBar, ShownUnderTheRootWithItsProgressWidget) {
    Show({.bar = "sub_0/bar", .prefab = kBarTemplate});
    ASSERT_TRUE(loader->go);
    EXPECT_TRUE(loader->go->activeSelf());
    EXPECT_EQ(loader->go->transform()->parent(), root->transform());
    EXPECT_EQ(loader->go->transform()->localPosition(), Vector3(3, 4, 0));
    // The loader holds the very entry of the catalogue, not a copy.
    EXPECT_EQ(loader->asset, prefab);
    ASSERT_NE(loader->progressBar(), nullptr);
    loader->progressBar()->SetValue(0.25f);
    // Looks the widget up by the same path on the shown object, to prove that the value set
    // through the loader arrived in this component.
    const Ref<Bar> bar = loader->go->transform()->Find("sub_0/bar")->sceneObject()->GetComponent<Bar>();
    EXPECT_EQ(bar->shown, 0.25f);
}

TEST_F(LoadingBar, MissingChildShowsTheBarWithoutProgress) {
    Show({.bar = "sub_0/none", .prefab = kBarTemplate});
    EXPECT_TRUE(loader->go);
    EXPECT_EQ(loader->progressBar(), nullptr);
    // With no path, the widget is looked for on the root, which has none.
    loader->go = {};
    // The object was cleared first, so the check below can only pass on what this call creates.
    Show({.bar = "", .prefab = kBarTemplate});
    EXPECT_TRUE(loader->go);
    EXPECT_EQ(loader->progressBar(), nullptr);
}

TEST_F(LoadingBar, NoBarWithoutANewerVersionATemplateNameOrATemplate) {
    loader->remoteHigh = false;
    Show({.bar = "sub_0/bar", .prefab = kBarTemplate});
    EXPECT_FALSE(loader->go);
    loader->remoteHigh = true;
    Show({.bar = "sub_0/bar", .prefab = ""});
    EXPECT_FALSE(loader->go);
    // The name is well formed, but the catalogue has no entry for it.
    Show({.bar = "sub_0/bar", .prefab = "Assets/Res/ui/none.prefab"});
    EXPECT_FALSE(loader->go);
    EXPECT_EQ(loader->asset, nullptr);
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

using startup_test::CatalogueFile;
using startup_test::HotfixModule;
using startup_test::StartupRoad;

/// Remembers every value it was shown.
class TracingBar final : public Behaviour, public IValueField<float> {
public:
    void SetValue(float value) override { shown->push_back(value); }
    float GetValue() const override { return shown->empty() ? 0 : shown->back(); }
    // Shared, so that the test can still read the values after the component has been destroyed
    // with the bar.
    std::shared_ptr<std::vector<float>> shown = std::make_shared<std::vector<float>>();
};

TEST(LoadingBarOnTheRoad, ShowsTheUpdatesProgressAndGoesWithTheEnd) {
    // The road loads the code module "hotfix", which stays loaded for the life of its process.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        RegisterClass<TracingBar, Behaviour>(Module::Create("bar_road_tests"), "bar_road_tests.TracingBar");
        const support::TempFolder& packed = PackedFolder();
        const StartupRoad road;
        const std::string bundle = support::BundleBytes(
            {{kBarTemplate,
              R"({"children": [{"name": "bar", "components": [{"$type": "bar_road_tests.TracingBar"}]}]})"}},
            "ui.ab");
        packed.Write("ui.ab", bundle);
        packed.Write("version.ver", startup_test::VersionFile(1));
        packed.Write("bundle.ver", CatalogueFile(1, {}, AssetStorge::Stream, [&](AssetDB& db) {
                         auto record = std::make_shared<Asset_Bundle>();
                         record->file = "ui.ab";
                         record->_storge = AssetStorge::Stream;
                         // Size and hash are taken from the packed bytes, which is why the bundle
                         // is built before the catalogue that lists it.
                         record->_fileSize = std::ssize(bundle);
                         record->_hashCode = HashCode::Parse(startup_test::Md5(bundle));
                         db.Add(AssetType::Bundle, record);
                         auto prefab = std::make_shared<Asset_Prefab>();
                         prefab->file = kBarTemplate;
                         prefab->bundleName = "ui.ab";
                         db.Add(AssetType::Prefab, prefab);
                     }));
        packed.Write(StartupRoad::kModule, HotfixModule(1));
        // The package is release 1 and the site offers release 2; without this difference there
        // would be no update and no bar.
        road.PublishRelease2();

        const Ref<SceneObject> root = SceneObject::Create("GameStarter");
        auto loader = StartupRoad::Loader();
        loader->setRoot(root);
        loader->setLoaderBar({.bar = "bar", .prefab = kBarTemplate});
        Routine start = loader->Start();
        std::shared_ptr<std::vector<float>> shown;
        ASSERT_TRUE(net_test::RunFramesUntil([&] {
            // The bar exists only while start-up runs, so its list of values is picked up on the
            // first frame that shows it.
            if (!shown && loader->go)
                shown = loader->go->transform()->Find("bar")->sceneObject()->GetComponent<TracingBar>()->shown;
            return !start.Step();
        }));

        EXPECT_EQ(StartupRoad::RunningRelease(), 2);
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->empty());
        EXPECT_TRUE(std::ranges::all_of(*shown, [](float value) { return value >= 0 && value <= 1; }));
        EXPECT_FALSE(loader->go);
        ASSERT_TRUE(loader->asset);
        // The loader keeps the catalogue entry, but the loaded template has been let go.
        EXPECT_FALSE(loader->asset->nativeAsset);
    });
}

}  // namespace
}  // namespace keln
