/*
 * Drives loads of one prefab template whose bundle has to be fetched from a test site, stepping
 * frames by hand until each load ends. The fixture gives the site the same bytes the bundle's
 * record was made from, points the remote root there and makes the catalogue current. The tests
 * then follow the loading set, the bundle's reference count and the returned task while a load
 * completes, is dropped, or loses its record.
 */
#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/catalogue/prefab_loader.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"
#include "tests/framework/runtime/net/resource_site.h"

namespace keln {
namespace {

using bundle_test::BundleCatalogue;
using net_test::ResourceSite;
using net_test::RunFramesUntil;

constexpr const char* kDoor = "Assets/Res/ui/door.prefab";

/// A template "door" in the bundle "remote/ui.ab", which only the resource site has.
class EngineLoading : public testing::Test, public BundleCatalogue {
protected:
    EngineLoading() {
        ThreadSystem::Setup();
        const std::string content = support::BundleBytes({{kDoor, R"({"name": "Door"})"}}, "remote/ui.ab");
        bundle = Record("remote/ui.ab", AssetStorge::Remote, content);
        site.Put(CacheName(*bundle), content);
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("ok")}}));
        door = std::make_shared<Asset_Prefab>();
        door->file = kDoor;
        door->bundleName = "remote/ui.ab";
        db->Add(AssetType::Prefab, door);
        db->MakeCurrent();
    }
    // The current catalogue is shared by the whole process, so it is cleared before the next test.
    ~EngineLoading() override { AssetDB::SetInstance(nullptr); }

    ResourceSite site;
    std::shared_ptr<Asset_Bundle> bundle;
    std::shared_ptr<Asset_Prefab> door;
};

TEST_F(EngineLoading, ATemplateOnTheSiteLoadsOverFramesAndAPrefabLoaderWaitsForIt) {
    PrefabLoader loader(true);
    Routine routine = loader.Load("door", AssetLife::SceneLife);
    // One step resolves "door" to its full path and starts the load; until there is a result the
    // loader reports an error.
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(loader.file, kDoor);
    EXPECT_TRUE(Asset::IsLoading(door.get()));
    EXPECT_TRUE(loader.error());
    int steps = 1;
    // `++steps` is nonzero here, so it counts polls without changing the condition. The first poll
    // makes it 2, so a value above 2 means the routine needed at least two more steps.
    ASSERT_TRUE(RunFramesUntil([&] { return ++steps && !routine.Step(); }));
    EXPECT_GT(steps, 2);
    ASSERT_FALSE(loader.error());
    EXPECT_EQ(loader.prefab->name(), "Door");
    const auto task = door->operation();
    EXPECT_TRUE(task->isDone());
    EXPECT_FALSE(task->error());
    EXPECT_EQ(bundle->_refcount, 1);
    EXPECT_EQ(Asset::loadingCount(), 0);

    // Loaded already: the second request ends in its first step and raises the life mode.
    Routine again = loader.Load("door", AssetLife::KeepForever);
    EXPECT_FALSE(again.Step());
    EXPECT_EQ(door->lifeMode, AssetLife::KeepForever);
    // Getting the same task back shows that no second load was started.
    EXPECT_EQ(door->operation(), task);
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(EngineLoading, ALoadDroppedMidwayLeavesTheNewerLoadInTheLoadingSet) {
    const auto dropped = AssetUtils::Load<SceneObject>(kDoor, AssetLife::SceneLife);
    ASSERT_FALSE(dropped->isDone());
    EXPECT_EQ(bundle->_refcount, 1);
    // The release empties the loading set and returns the bundle reference at once, before another
    // update has run.
    door->ReleaseAsset(AssetLife::SceneLife);
    EXPECT_FALSE(Asset::IsLoading(door.get()));
    EXPECT_EQ(bundle->_refcount, 0);

    const auto newer = AssetUtils::Load<SceneObject>(kDoor, AssetLife::SceneLife);
    EXPECT_NE(newer, dropped);
    // The pass that lets go of the cancelled routine's frame must leave the newer load's entry.
    CoroutineTask::Update();
    EXPECT_TRUE(Asset::IsLoading(door.get()));
    ASSERT_TRUE(RunFramesUntil([&] { return newer->isDone(); }));
    EXPECT_FALSE(newer->error());
    EXPECT_TRUE(newer->asset());
    EXPECT_FALSE(Asset::IsLoading(door.get()));
    // The dropped task stays undone although it reads the same object as the newer one, so waiting
    // on it would not end.
    EXPECT_FALSE(dropped->isDone());
    EXPECT_EQ(dropped->asset(), newer->asset());
}

TEST_F(EngineLoading, ARecordGoneMidwayLeavesItsTaskWithNoObject) {
    const auto orphan = door->Load(AssetLife::SceneLife);
    // The sheet and the fixture both let go of the record while its bundle is still loading.
    db->Sheet(AssetType::Prefab)->Remove(kDoor);
    door.reset();
    EXPECT_EQ(Asset::GetLoadingObject(), "loading: remote/ui.ab\r\n");
    ASSERT_TRUE(RunFramesUntil([&] { return bundle->_status != Asset_Bundle::Status::Loading; }));
    CoroutineTask::Update();
    EXPECT_FALSE(orphan->isDone());
    EXPECT_FALSE(orphan->asset());
    EXPECT_EQ(bundle->_refcount, 0);
}

}  // namespace
}  // namespace keln
