/*
 * Exercises the pools that recycle scene objects and the two root objects that idle instances hang
 * under. A pool is found by template name and life mode; Get takes an idle instance or makes one
 * from the template, and Back switches it off and puts it under the root of its mode. Both pools
 * and the long-lived root are process state, so the fixture clears them after each test.
 * Destruction is often deferred, which is why many checks come only after EndFrame.
 */
#include "framework/foundation/runtime/scene_object_pool.h"

#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using testing::ElementsAre;

class ScenePool : public testing::Test {
protected:
    // The members are built before this body runs, so the log already captures while the platform
    // starts; tests that expect an exact list of lines rely on a silent setup.
    ScenePool() {
        support::StartDrivenPlatform();
        RegisterFoundationTypes();
        Scene::Load("level");
        effect = SceneObject::CreateTemplate("Spark");
        // Only the template's top object gets layer 5. The child keeps its own, which lets a test
        // see that Back gives the top layer to the descendants too.
        effect->layer = 5;
        SceneObject::Create("glow", effect->transform());
    }
    // The pools and the long-lived root outlive a scene, and so the test.
    ~ScenePool() override {
        SceneObjectPool::ClearPool(LifeMode::LongLife);
        SceneObjectPool::ClearPool(LifeMode::SceneLife);
        // The getter makes a root when there is none, so there is an object to destroy even if the
        // test never asked for one.
        DestroyImmediate(SceneObjectUtils::longLiveObject());
        // Some tests destroy the template themselves, and the reference then reads as false.
        if (effect) DestroyImmediate(effect);
        // One test raises this flag; left up, it would make Back destroy instances instead of
        // pooling them in the tests that follow.
        SystemTime::setApplicationQuit(false);
        Scene::Load("level");
    }

    /// Ends the frame, so that deferred destruction is done.
    static void EndFrame() { support::RunFrames(1); }

    static Ref<Transform> LongLiveRoot() { return SceneObjectUtils::longLiveObject()->transform(); }

    Ref<SceneObject> effect;
    support::LogCapture log;
};

/// Asks for the root again while it is being destroyed.
struct Clinger : Behaviour {
    // Runs while the root is going away, so the getter has to hand out a new root and not the
    // dying one.
    void OnDestroy() override { next = SceneObjectUtils::sceneLifeObject(); }
    // Static, so that the test can read it after the component is gone.
    static inline Ref<SceneObject> next;
};

TEST_F(ScenePool, TheRootsAreMadeOnceAndAgainAfterTheyAreDestroyed) {
    const Ref<SceneObject> longLive = SceneObjectUtils::longLiveObject();
    EXPECT_EQ(SceneObjectUtils::longLiveObject(), longLive);
    EXPECT_EQ(longLive->name(), "LongLive Base");
    EXPECT_EQ(longLive->scene(), Scene::Persistent());
    const Ref<SceneObject> sceneLife = SceneObjectUtils::sceneLifeObject();
    EXPECT_EQ(sceneLife->name(), "Scene Life Base");
    EXPECT_EQ(sceneLife->scene(), Scene::Active());

    DestroyImmediate(longLive);
    const Ref<SceneObject> again = SceneObjectUtils::longLiveObject();
    EXPECT_NE(again, longLive);
    EXPECT_EQ(again->name(), "LongLive Base");

    sceneLife->AddComponent<Clinger>();
    SceneObjectUtils::DestroySceneLifeObject();
    // No frame has ended yet: the scene root is destroyed at once, not deferred.
    EXPECT_FALSE(sceneLife);
    EXPECT_TRUE(Clinger::next);
    EXPECT_NE(Clinger::next, sceneLife);
    Scene::Load("next");
    // The long-lived root sits in the persistent scene, so loading another scene does not take it.
    EXPECT_TRUE(again);
}

TEST_F(ScenePool, AReturnedInstanceIsTheNextOneTaken) {
    const Ref<SceneObject> first = SceneObjectPool::Get(effect, LifeMode::LongLife);
    const Ref<SceneObject> second = SceneObjectPool::Get(effect, LifeMode::LongLife);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Spark");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    const Ref<SceneObjectPoolInfo> info = first->GetComponent<SceneObjectPoolInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->key, "Spark");
    EXPECT_EQ(info->mode, LifeMode::LongLife);
    EXPECT_TRUE(info->autoLayer);
    EXPECT_EQ(info->prefab(), effect);

    // Both layers are changed while the instance is out, to show that Back resets them to the
    // template's 5.
    first->layer = 2;
    first->transform()->GetChild(0)->sceneObject()->layer = 3;
    SceneObjectPool::Back(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), LongLiveRoot());
    EXPECT_EQ(first->layer, 5);
    EXPECT_EQ(first->transform()->GetChild(0)->sceneObject()->layer, 5);

    EXPECT_EQ(SceneObjectPool::Get(effect, LifeMode::LongLife), first);
    // A recycled instance comes back as it was stored, inactive and under the root. A new one is
    // active and has no parent, so a caller that needs one state must set it.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), LongLiveRoot());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScenePool, ReturningTwiceInARowPushesOnceAndWarns) {
    const Ref<SceneObject> spark = SceneObjectPool::Get(effect, LifeMode::SceneLife);
    SceneObjectPool::Back(spark);
    SceneObjectPool::Back(spark);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Warning);
    EXPECT_EQ(log.lines()[0].message, "instance already in pool :" + spark->ToString() + ", at poll[1]");
    EXPECT_EQ(SceneObjectPool::Get(effect, LifeMode::SceneLife), spark);
    // Had the second Back pushed the instance again, two callers would now hold the same object.
    EXPECT_NE(SceneObjectPool::Get(effect, LifeMode::SceneLife), spark);
}

// Three cases: an object without pool info is destroyed, one with an empty key is reported and
// left where it is, and one returned after the application quit is destroyed.
TEST_F(ScenePool, WhatCannotGoBackIsDestroyedOrLeftAlone) {
    const Ref<SceneObject> stranger = SceneObject::Create("stranger");
    SceneObjectPool::Back(stranger);

    const Ref<SceneObject> keyless = SceneObjectPool::Get(effect, LifeMode::LongLife);
    const Ref<SceneObject> holder = SceneObject::Create("holder");
    keyless->transform()->SetParent(holder->transform());
    // Without a key there is no pool to look up. The parent and the active state must stay as they
    // are.
    keyless->GetComponent<SceneObjectPoolInfo>()->key.clear();
    SceneObjectPool::Back(keyless);
    EXPECT_EQ(keyless->transform()->parent(), holder->transform());
    EXPECT_TRUE(keyless->activeSelf());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.lines()[0].message, "go Spark SceneObjectPoolInfo.key is null");

    const Ref<SceneObject> late = SceneObjectPool::Get(effect, LifeMode::LongLife);
    SystemTime::setApplicationQuit(true);
    SceneObjectPool::Back(late);
    EndFrame();
    // The one line logged above was for the empty key; the stranger went without a message.
    EXPECT_FALSE(stranger);
    EXPECT_FALSE(late);
    EXPECT_TRUE(keyless);
}

TEST_F(ScenePool, PoolsAreFoundByTemplateNameAndMode) {
    // Shares its name with the fixture's template, so both lead to the same pool.
    const Ref<SceneObject> twin = SceneObject::CreateTemplate("Spark");
    const Ref<SceneObject> other = SceneObject::CreateTemplate("Smoke");
    const Ref<SceneObject> a = SceneObjectPool::Get(effect, LifeMode::LongLife);
    const Ref<SceneObject> b = SceneObjectPool::Get(twin, LifeMode::LongLife);
    const Ref<SceneObject> c = SceneObjectPool::Get(effect, LifeMode::SceneLife);
    const Ref<SceneObject> d = SceneObjectPool::Get(other, LifeMode::LongLife);

    EXPECT_TRUE(SceneObjectPool::IsSamePrefab(a, b));
    EXPECT_FALSE(SceneObjectPool::IsSamePrefab(a, c));
    EXPECT_FALSE(SceneObjectPool::IsSamePrefab(a, d));
    EXPECT_FALSE(SceneObjectPool::IsSamePrefab(a, effect));
    EXPECT_TRUE(SceneObjectPool::isUsingPrefab(b, effect));
    // The Spark pool was made from the first template, so b is an instance of that one although
    // twin was passed to Get.
    EXPECT_FALSE(SceneObjectPool::isUsingPrefab(b, twin));
    EXPECT_TRUE(SceneObjectPool::Contains(LifeMode::SceneLife, twin));
    EXPECT_FALSE(SceneObjectPool::Contains(LifeMode::SceneLife, other));
    // Without a mode, a pool in either mode counts; Smoke has one for LongLife only.
    EXPECT_TRUE(SceneObjectPool::Contains(other));
    // A mode without pools yields null and, as the counts below show, adds nothing.
    EXPECT_FALSE(SceneObjectPool::Get(effect, LifeMode(7)));

    Ref<SceneObject> found;
    EXPECT_TRUE(SceneObjectPool::TryGetPrefab("Spark", LifeMode::SceneLife, found));
    EXPECT_EQ(found, effect);
    EXPECT_FALSE(SceneObjectPool::TryGetPrefab("Smoke", LifeMode::SceneLife, found));
    // A failed lookup clears the result, which still held the Spark template from the call before.
    EXPECT_FALSE(found);
    SceneObjectPool::Back(d);
    EXPECT_TRUE(SceneObjectPool::TryGet("Smoke", LifeMode::LongLife, found));
    EXPECT_EQ(found, d);
    EXPECT_FALSE(SceneObjectPool::TryGet("Fog", LifeMode::LongLife, found));
    // The counts are pools, not instances: Spark and Smoke for LongLife, Spark alone for
    // SceneLife. The failed lookup of Fog has made no pool.
    EXPECT_EQ(SceneObjectPool::GetStatusInfo(), "gpool:LongLife count= 2\r\ngpool:SceneLife count= 1\r\n");
}

TEST_F(ScenePool, PreInstantiateFillsTheIdleInstancesUpToTheCount) {
    SceneObjectPool::PreInstantiate(effect, LifeMode::LongLife, 3);
    // Three are idle already, so asking for two adds none and removes none.
    SceneObjectPool::PreInstantiate(effect, LifeMode::LongLife, 2);
    const std::vector<Ref<Transform>> idle = LongLiveRoot()->children();
    ASSERT_EQ(idle.size(), 3u);
    for (const Ref<Transform>& instance : idle) EXPECT_FALSE(instance->sceneObject()->activeSelf());
    // Idle instances are taken from the end: of children 0, 1 and 2, the last one made goes out
    // first.
    EXPECT_EQ(SceneObjectPool::Get(effect, LifeMode::LongLife), idle[2]->sceneObject());
}

TEST_F(ScenePool, APoolWhoseTemplateIsGoneMakesNothingAndIsDropped) {
    const Ref<SceneObject> out = SceneObjectPool::Get(effect, LifeMode::LongLife);
    const Ref<SceneObject> idle = SceneObjectPool::Get(effect, LifeMode::LongLife);
    SceneObjectPool::Back(idle);
    DestroyImmediate(effect);

    Ref<SceneObject> got;
    // True means that the pool exists, not that there is an instance. The first call takes the
    // idle one; the second finds none idle, cannot copy the destroyed template, and gives true
    // with a null result.
    EXPECT_TRUE(SceneObjectPool::TryGet("Spark", LifeMode::LongLife, got));
    EXPECT_EQ(got, idle);
    EXPECT_TRUE(SceneObjectPool::TryGet("Spark", LifeMode::LongLife, got));
    EXPECT_FALSE(got);
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre("gamepool[Spark, LongLife] instantiate fail, the prefab is nil"));

    // With the template gone, returned instances are destroyed instead of stored, and the pool
    // itself goes, so the last lookup is false.
    SceneObjectPool::Back(idle);
    SceneObjectPool::Back(out);
    EndFrame();
    EXPECT_FALSE(out);
    EXPECT_FALSE(idle);
    EXPECT_FALSE(SceneObjectPool::TryGet("Spark", LifeMode::LongLife, got));
}

TEST_F(ScenePool, ListingTemplatesDropsThePoolsThatLostTheirs) {
    const Ref<SceneObject> smoke = SceneObject::CreateTemplate("Smoke");
    const Ref<SceneObject> fog = SceneObject::CreateTemplate("Fog");
    SceneObjectPool::PreInstantiate(smoke, LifeMode::LongLife, 2);
    SceneObjectPool::PreInstantiate(effect, LifeMode::LongLife, 1);
    SceneObjectPool::PreInstantiate(fog, LifeMode::LongLife, 1);
    DestroyImmediate(smoke);

    // Listing also cleans up: the Smoke pool is reported and dropped, and its two idle instances
    // are destroyed by the end of the frame, leaving one Spark and one Fog.
    EXPECT_THAT(SceneObjectPool::GetPoolingPrefabs(LifeMode::LongLife), ElementsAre(effect, fog));
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre("Smoke in cache pool but prefab lost"));
    EXPECT_TRUE(SceneObjectPool::GetPoolingPrefabs(LifeMode(2)).empty());
    EndFrame();
    EXPECT_EQ(LongLiveRoot()->childCount(), 2);
    EXPECT_THAT(SceneObjectPool::GetPoolingPrefabs(LifeMode::LongLife), ElementsAre(effect, fog));

    DestroyImmediate(fog);
    // Purging takes only the pools that lost their template: Fog's instance goes, Spark's stays.
    SceneObjectPool::PurgePool(LifeMode::LongLife);
    EndFrame();
    EXPECT_EQ(LongLiveRoot()->childCount(), 1);
    EXPECT_EQ(SceneObjectPool::GetStatusInfo(), "gpool:LongLife count= 1\r\ngpool:SceneLife count= 0\r\n");

    // Clearing drops a pool even though its template is alive, together with its idle instance.
    SceneObjectPool::ClearPool(LifeMode::LongLife);
    EndFrame();
    EXPECT_EQ(LongLiveRoot()->childCount(), 0);
    EXPECT_FALSE(SceneObjectPool::Contains(effect));
}

TEST_F(ScenePool, SceneLifePoolsOutliveTheirRoot) {
    const Ref<SceneObject> out = SceneObjectPool::Get(effect, LifeMode::SceneLife);
    const Ref<SceneObject> idle = SceneObjectPool::Get(effect, LifeMode::SceneLife);
    SceneObjectPool::Back(idle);
    // Carries this instance over the scene change; the idle one hangs under the scene root and
    // dies with it.
    KeepAcrossScenes(out);
    Scene::Load("next");
    EndFrame();
    EXPECT_FALSE(idle);

    // The pool still has an entry for the dead idle instance, which must be passed over for a new
    // one.
    const Ref<SceneObject> fresh = SceneObjectPool::Get(effect, LifeMode::SceneLife);
    EXPECT_TRUE(fresh);
    // The root that this pool stored under went with the old scene, so the instance is destroyed
    // and not kept.
    SceneObjectPool::Back(out);
    EndFrame();
    EXPECT_FALSE(out);
    // Filling looks the root up again.
    SceneObjectPool::PreInstantiate(effect, LifeMode::SceneLife, 1);
    EXPECT_EQ(SceneObjectUtils::sceneLifeObject()->transform()->childCount(), 1);
}

TEST_F(ScenePool, RemoveAllChildrenReturnsAtMostOneThousandAndTwo) {
    const Ref<SceneObject> list = SceneObject::Create("list");
    for (int child = 0; child < 1005; ++child) {
        SceneObjectPool::Get(effect, LifeMode::LongLife)->transform()->SetParent(list->transform());
    }
    const Ref<Transform> first = list->transform()->GetChild(0);
    SceneObjectUtils::RemoveAllChildren(list);
    // One call handles at most 1002 children: 1005 - 1002 = 3 stay, so a longer list is not empty
    // after one call.
    EXPECT_EQ(list->transform()->childCount(), 3);
    EXPECT_EQ(LongLiveRoot()->childCount(), 1002);
    EXPECT_EQ(first->parent(), LongLiveRoot());
    EXPECT_FALSE(first->sceneObject()->activeSelf());

    SceneObjectUtils::DestroyChildren(list->transform());
    // The children are detached at once, before the frame ends and they are destroyed.
    EXPECT_EQ(list->transform()->childCount(), 0);
    EndFrame();
    // Only the list is left. A child that had been detached but not destroyed would count as a
    // root of its own.
    EXPECT_EQ(Scene::Active()->roots().size(), 1u);
}

}  // namespace
}  // namespace keln
