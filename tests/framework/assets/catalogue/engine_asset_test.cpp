/*
 * Checks assets whose objects live inside bundles, from the first request to the unloading of the
 * bundle. A request creates a task that later requests share, and each live task of a template
 * holds one pin on its bundle. Dropping a task gives the pin back but leaves the object alive
 * until the last pin goes, when the bundle unloads and its objects go with it. Requests also come
 * through AssetUtils and PrefabLoader, which find records in the current catalogue. The last test
 * covers the process-wide set of records being loaded.
 */
#include "framework/assets/catalogue/engine_asset.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/catalogue/prefab_loader.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/error.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"

namespace keln {
namespace {

using bundle_test::BundleCatalogue;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kDoor = "Assets/Res/ui/door.prefab";
constexpr const char* kLamp = "Assets/Res/ui/lamp.prefab";
constexpr const char* kBell = "Assets/Res/ui/bell.prefab";

/// A packed bundle "ui.ab" of three templates, and their records.
class EngineAssets : public testing::Test, public BundleCatalogue {
protected:
    // The records have to be in the catalogue before it becomes current, since the tests look
    // templates up through AssetUtils straight away.
    EngineAssets() {
        const std::string content = support::BundleBytes(
            {{kDoor, R"({"name": "Door"})"}, {kLamp, R"({"name": "Lamp"})"}, {kBell, R"({"name": "Bell"})"}}, "ui.ab");
        bundle = Record("ui.ab", AssetStorge::Stream, content);
        Place(*bundle, content);
        door = Template(kDoor);
        lamp = Template(kLamp);
        bell = Template(kBell);
        db->MakeCurrent();
    }
    // Coroutine tasks get one more update while the catalogue is still current. This body runs
    // before the members and the base that hold the records are destroyed.
    ~EngineAssets() override {
        CoroutineTask::Update();
        AssetDB::SetInstance(nullptr);
    }

    // Only the record is created, so a test can name an object the bundle does not contain, or a
    // bundle with no file, to provoke a failure.
    std::shared_ptr<Asset_Prefab> Template(const std::string& file, const std::string& bundleName = "ui.ab") {
        auto record = std::make_shared<Asset_Prefab>();
        record->file = file;
        record->bundleName = bundleName;
        db->Add(AssetType::Prefab, record);
        return record;
    }

    std::shared_ptr<Asset_Bundle> bundle;
    std::shared_ptr<Asset_Prefab> door, lamp, bell;
};

// The bundle is a local file, so the task is finished when Read returns. Further requests return
// that same task and add no pin: the count stays at 1. A request with a shorter life does not
// lower the life already set, so SceneLife remains.
TEST_F(EngineAssets, ReadOfLocalBundlesEndsInTheFirstStepAndLaterCallsShareTheTask) {
    const auto task = AssetUtils::Read<SceneObject>(kDoor, AssetLife::SceneLife);
    ASSERT_TRUE(task->isDone());
    EXPECT_FALSE(task->error());
    EXPECT_EQ(task->errmsg(), "");
    ASSERT_TRUE(task->asset());
    EXPECT_EQ(task->asset()->name(), "Door");
    EXPECT_EQ(door->nativeAsset, task->asset());
    EXPECT_EQ(bundle->_refcount, 1);
    EXPECT_EQ(Asset::loadingCount(), 0);

    EXPECT_EQ(door->Load(AssetLife::RemoveImmediatorly), task);
    EXPECT_EQ(AssetUtils::Load<SceneObject>(kDoor, AssetLife::RemoveImmediatorly), task);
    EXPECT_EQ(door->lifeMode, AssetLife::SceneLife);
    EXPECT_EQ(bundle->_refcount, 1);
}

// Lives are ordered RemoveImmediatorly, SceneLife, KeepForever, and FreeMemory drops tasks up to
// and including the given one. Freeing SceneLife takes the pins from 3 to 1, and door's object
// survives because bell still holds the bundle. Freeing KeepForever takes the last pin, and door's
// object disappears too, though its own task went earlier.
TEST_F(EngineAssets, ReleaseByLifeDropsTasksUpToThatLifeAndTheLastPinUnloadsTheBundle) {
    door->Read(AssetLife::RemoveImmediatorly);
    lamp->Read(AssetLife::SceneLife);
    bell->Read(AssetLife::KeepForever);
    EXPECT_EQ(bundle->_refcount, 3);

    AssetDB::FreeMemory(AssetLife::SceneLife);
    EXPECT_FALSE(door->task());
    EXPECT_FALSE(lamp->task());
    ASSERT_TRUE(bell->task());
    EXPECT_EQ(bundle->_refcount, 1);
    EXPECT_TRUE(bell->available());
    // Dropping a task leaves the object and the life mode.
    EXPECT_TRUE(door->available());
    EXPECT_EQ(lamp->lifeMode, AssetLife::SceneLife);

    AssetDB::FreeMemory(AssetLife::KeepForever);
    EXPECT_FALSE(bell->task());
    EXPECT_EQ(bundle->_refcount, 0);
    EXPECT_FALSE(bundle->available());
    EXPECT_FALSE(door->available());
    EXPECT_FALSE(bell->available());
}

// With the task gone but the object alive, a new Load has nothing to fetch: it is done at once and
// its progress is still 0. It must pin the bundle all the same, taking the count from 1 to 2, or
// lamp's Destory would unload the object that this task has just reported.
TEST_F(EngineAssets, AnObjectStillAliveFinishesAtOnceButIsPinnedByItsNewTask) {
    door->Read(AssetLife::SceneLife);
    lamp->Read(AssetLife::KeepForever);
    door->ReleaseAsset(AssetLife::SceneLife);
    ASSERT_TRUE(door->available());
    ASSERT_EQ(bundle->_refcount, 1);

    const auto again = door->Load(AssetLife::SceneLife);
    EXPECT_TRUE(again->isDone());
    EXPECT_FALSE(again->error());
    EXPECT_EQ(again->progress(), 0);
    EXPECT_EQ(bundle->_refcount, 2);
    // The other pin goes; the object stays under the task that reported it.
    lamp->Destory();
    EXPECT_TRUE(again->asset());
    EXPECT_TRUE(bundle->available());
}

// Use and Release change the record's own count, which is separate from the bundle's pins. One Use
// gives 1 and the task stays; no call gives 0 and two Releases give -2, and both drop it despite
// KeepForever. Dropping also resets the count to 0, so a negative balance does not carry over into
// the next round.
TEST_F(EngineAssets, UnloadIfNotUsedDropsTheTaskAtOrBelowZeroUses) {
    for (const int uses : {1, 0, -2}) {
        SCOPED_TRACE(uses);
        door->Read(AssetLife::KeepForever);
        for (int i = 0; i < std::abs(uses); ++i) uses > 0 ? door->Use() : door->Release();
        door->UnloadIfNotUsed();
        EXPECT_EQ(static_cast<bool>(door->task()), uses > 0);
        if (door->task()) {
            // The round with one use keeps its task, so it is dropped here to let the next round
            // begin with a fresh one.
            door->DestroyImmediate();
        }
        EXPECT_EQ(door->_refcount, 0);
    }
    EXPECT_EQ(bundle->_refcount, 0);
}

// The template is read with the shortest life, so only the pool can explain why its task outlives
// both releases. Once the pool is cleared, the same UnloadUnusedAssets call removes it.
TEST_F(EngineAssets, ATemplateWithAPoolSurvivesEveryRelease) {
    door->Read(AssetLife::RemoveImmediatorly);
    SceneObjectPool::PreInstantiate(door->nativeAsset, LifeMode::SceneLife, 1);
    AssetDB::FreeMemory(AssetLife::KeepForever);
    AssetDB::UnloadUnusedAssets();
    EXPECT_TRUE(door->task());
    SceneObjectPool::ClearPool(LifeMode::SceneLife);
    AssetDB::UnloadUnusedAssets();
    EXPECT_FALSE(door->task());
}

TEST_F(EngineAssets, AFailedBundleKeepsItsFailedTaskUntilDroppedAndAMissingObjectFailsSilently) {
    const auto lost = Template("Assets/Res/ui/lost.prefab", "lost.ab");
    // The bundle is recorded but not placed, so opening it fails.
    Record("lost.ab", AssetStorge::Stream, "never written");
    const auto failed = lost->Read(AssetLife::SceneLife);
    ASSERT_TRUE(failed->isDone());
    EXPECT_TRUE(failed->error());
    EXPECT_EQ(failed->errmsg(), "lost.ab load fail\r\n");
    // A failed task is shared like a good one, so asking again does not retry. Destory has to come
    // first. The old pointer is still held, so the new task cannot reuse its address and the
    // comparison below is reliable.
    EXPECT_EQ(lost->Load(AssetLife::SceneLife), failed);
    lost->Destory();
    const auto retried = lost->Load(AssetLife::SceneLife);
    EXPECT_NE(retried, failed);
    EXPECT_TRUE(retried->error());

    // Here the bundle loads but has no such object. The task fails with an empty message, so
    // callers must test error() and not the text.
    const auto ghost = Template("Assets/Res/ui/ghost.prefab");
    const auto missing = ghost->Read(AssetLife::SceneLife);
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(missing->error());
    EXPECT_EQ(missing->errmsg(), "");
    EXPECT_TRUE(bundle->available());
}

TEST_F(EngineAssets, TheFacadeRefusesPathsOfNoRecordOrOfAnotherObjectType) {
    // A sprite record is filed in the Texture sheet. The path is found there, but its object type
    // does not fit the request, and that gives the same message as a path with no record. The form
    // that takes an AssetType looks in that sheet, so door is lost under Audio.
    const auto sprite = std::make_shared<Asset_Sprite>();
    sprite->file = "Assets/Res/ui/odd.png";
    db->Add(AssetType::Texture, sprite);
    EXPECT_THAT([] { AssetUtils::Load<Texture>("Assets/Res/ui/odd.png", AssetLife::SceneLife); },
                testing::ThrowsMessage<Error>("Assets/Res/ui/odd.png [Texture lost]"));
    EXPECT_THAT([] { AssetUtils::Read<SceneObject>("Assets/Res/ui/none.prefab", AssetLife::SceneLife); },
                testing::ThrowsMessage<Error>("Assets/Res/ui/none.prefab [SceneObject lost]"));
    EXPECT_THAT([] { AssetUtils::LoadAsset<DataObject>(kDoor, AssetLife::SceneLife); },
                testing::ThrowsMessage<Error>(std::string(kDoor) + " [DataObject lost]"));
    EXPECT_THAT([] { AssetUtils::Load(AssetType::Audio, kDoor, AssetLife::SceneLife); },
                testing::ThrowsMessage<Error>(std::string(kDoor) + " [Audio lost]"));
}

// The scene is not loaded itself at any point: its availability turns on and off with the
// bundle's. Persist and Remote share one root directory.
TEST_F(EngineAssets, AScenesAvailabilityIsItsBundlesAndRootsFollowStorage) {
    const auto scene = std::make_shared<Asset_Scene>();
    scene->file = "Assets/Res/town.scene";
    scene->bundleName = "ui.ab";
    db->Add(AssetType::Scene, scene);
    EXPECT_FALSE(scene->available());
    bundle->Read();
    EXPECT_TRUE(scene->available());
    bundle->Destory();
    EXPECT_FALSE(scene->available());

    EXPECT_EQ(Asset::GetRootDirectory(AssetStorge::Stream), FileTools::streamAssetAssetsPath());
    EXPECT_EQ(Asset::GetRootDirectory(AssetStorge::Persist), FileTools::persistentCachePath());
    EXPECT_EQ(Asset::GetRootDirectory(AssetStorge::Remote), FileTools::persistentCachePath());
    try {
        // The value 7 names no storage. It must be rejected with the parameter's name, not mapped
        // to some default folder.
        Asset::GetRootDirectory(static_cast<AssetStorge>(7));
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeError& failure) {
        EXPECT_EQ(failure.parameter(), "storage");
    }
}

// Step returning false on its first call means the routine ended without waiting. Both loaders set
// error, but only the one built with true logs. The three messages come in call order: an unknown
// address, an unknown guid printed as 32 hex digits, and a template that resolves but has no
// object in its bundle.
TEST_F(EngineAssets, APrefabLoaderEndsInItsFirstStepForUnknownTemplatesAndWarnsOnlyWhenAsked) {
    PrefabLoader quiet;
    EXPECT_FALSE(quiet.Load("nowhere", AssetLife::SceneLife).Step());
    EXPECT_TRUE(quiet.error());
    EXPECT_THAT(Errors(), testing::IsEmpty());

    PrefabLoader warned(true);
    EXPECT_FALSE(warned.Read("nowhere", AssetLife::SceneLife).Step());
    EXPECT_FALSE(warned.Load(HashCode{0, 0, 0, 9}, AssetLife::SceneLife).Step());
    // A guid resolves like an address; a missing object is the reading form's own failure.
    const auto ghost = std::make_shared<Asset_Prefab>();
    ghost->file = "Assets/Res/ui/ghost.prefab";
    ghost->bundleName = "ui.ab";
    ghost->guid = {1, 2, 3, 4};
    db->Add(AssetType::Prefab, ghost);
    EXPECT_FALSE(warned.Read(ghost->guid, AssetLife::SceneLife).Step());
    EXPECT_EQ(warned.file, "Assets/Res/ui/ghost.prefab");
    EXPECT_TRUE(warned.error());
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("nowhere is not prefab"),
                                      HasSubstr("00000000000000000000000000000009 is not prefab"),
                                      HasSubstr("prefab [Assets/Res/ui/ghost.prefab] internal_reader fail")));

    // The same loader is used again after its failures, and the short address finds the full path.
    EXPECT_FALSE(warned.Read("door", AssetLife::SceneLife).Step());
    EXPECT_EQ(warned.prefab->name(), "Door");
}

// The set stores pointers to records, so both are declared before the locks and outlive them.
// Adding first again keeps its place and makes no second entry, so the count is 2 and the end of
// the lock's scope removes it completely. Clearing then takes out second, which was added without
// a lock.
TEST(LoadingSet, ListsRecordsOnceInArrivalOrderAndALateReleaseSparesANewerEntry) {
    support::StartDrivenPlatform();
    Asset_Texture first;
    first.file = "Assets/Res/a.png";
    Asset_Bundle second;
    second.file = "b.ab";
    {
        const Asset::loading_lock one(first);
        Asset::AddLoading(&second);
        Asset::AddLoading(&first);
        EXPECT_EQ(Asset::loadingCount(), 2);
        EXPECT_EQ(Asset::GetLoadingObject(), "loading: Texture: Assets/Res/a.png\r\nloading: b.ab\r\n");
    }
    EXPECT_EQ(Asset::GetLoadingObject(), "loading: b.ab\r\n");
    Asset::ClearLoading();

    // A cancelled load takes its record out at once; its lock goes later, after a new load came in.
    Asset::loading_lock cancelled(first);
    Asset::RemoveLoading(&first);
    const Asset::loading_lock newer(first);
    // A lock removes only the entry it made itself. That entry is already gone, so disposing it
    // must not touch the one that newer added for the same record, and a second Dispose changes
    // nothing.
    cancelled.Dispose();
    EXPECT_TRUE(Asset::IsLoading(&first));
    cancelled.Dispose();
    EXPECT_EQ(Asset::loadingCount(), 1);
}

}  // namespace
}  // namespace keln
