/*
 * Checks the bone-chain simulation: particles are built from a transform hierarchy, stepped
 * through time, moved by colliders and written back to the bones. Some tests drive a FlexBone by
 * hand and call SetupParticles before Simulate, while others hand chains to a Skeleton, which runs
 * them from Frame. Place moves the chains into the skeleton, so those tests must look at
 * skeleton->boneList and not at their local copy. The `hero` transform is the character that
 * chains from Chain belong to, and moving it drags the bones hung beneath it.
 */
#include "framework/entity/scene/flex_bone.h"

#include <cmath>

#include "platform/graphics/camera.h"
#include "platform/scene/instantiate.h"
#include "tests/framework/entity/scene/scene_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

// Tolerance for comparing positions, which pick up float rounding from rotations and square roots.
constexpr float kNear = 1e-4f;

class FlexBoneTest : public SceneTest {
protected:
    FlexBoneTest() { hero = SceneObject::Create("hero")->transform(); }

    /// `count` bones hanging straight down from the character, one unit apart.
    std::vector<Ref<Transform>> Hang(int count, Ref<Transform> from = {}) {
        std::vector<Ref<Transform>> bones;
        Ref<Transform> parent = from ? from : hero;
        for (int i = 0; i < count; ++i) {
            const Ref<Transform> bone = SceneObject::Create("bone" + std::to_string(i), parent)->transform();
            // Without `from` the first bone stays at the character's origin, so Hang(3) gives
            // heights 0, -1 and -2. With `from` the first bone is lowered too and hangs one unit
            // below it.
            if (i > 0 || from) bone->setLocalPosition({0, -1, 0});
            bones.push_back(bone);
            parent = bone;
        }
        return bones;
    }

    // Fills in only the two required references. Other settings keep their defaults, such as the
    // damping of 0.1 and the update rate of 60 that tests below rely on, and `skeleton` stays
    // unset until a Skeleton or a test assigns it.
    FlexBone Chain(Ref<Transform> root) {
        FlexBone chain;
        chain.character = hero;
        chain.root = root;
        return chain;
    }

    /// A skeleton placed on the character, with its settings filled before it wakes.
    Ref<Skeleton> Place(std::vector<FlexBone> chains, std::vector<Ref<FlexCollideCore>> colliders = {}) {
        const Ref<SceneObject> object = SceneObject::Create("skeleton", hero);
        // Added to an active object, the skeleton would wake with an empty boneList; activating
        // the object at the end wakes it with the chains in place.
        object->SetActive(false);
        const Ref<Skeleton> skeleton = object->AddComponent<Skeleton>();
        skeleton->boneList = std::move(chains);
        skeleton->colliders = std::move(colliders);
        object->SetActive(true);
        return skeleton;
    }

    Ref<Transform> hero;
};

TEST_F(FlexBoneTest, AChainKeepsItsBoneLengthsOver300FramesOfMotionAndCollision) {
    const std::vector<Ref<Transform>> bones = Hang(6);
    // Makes one bone slanted and about 0.88 long (the square root of 0.09 + 0.64 + 0.04), so the
    // length check does not cover unit bones alone.
    bones[2]->setLocalPosition({0.3f, -0.8f, 0.2f});
    FlexBone chain = Chain(bones[0]);
    chain.gravity = {0, -0.02f, 0};
    chain.force = {0.01f, 0, 0};
    chain.radius = 0.1f;
    chain.endLength = 0.5f;
    chain.damping = 0.05f;
    const Ref<SphereCollider> ball = SceneObject::Create("ball")->AddComponent<SphereCollider>();
    ball->transform()->setPosition({0.5f, -3, 0});
    ball->radius = 0.8f;
    const Ref<Skeleton> skeleton = Place({chain}, {ball});

    std::vector<float> rest;
    // Measured before the first Frame, while the bones still have the pose they were built in.
    // rest[i - 1] is the distance between bones i - 1 and i.
    for (size_t i = 1; i < bones.size(); ++i) rest.push_back(Distance(bones[i - 1]->position(), bones[i]->position()));
    float worst = 0;
    float moved = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const float t = static_cast<float>(frame) * 0.1f;
        // The character moves before each Frame, so the chain always has to catch up with a root
        // that has been shifted and turned.
        hero->setPosition({2 * std::sin(t), 0.5f * std::sin(3 * t), 2 * std::cos(t)});
        hero->setEulerAngles({0, 40 * t, 0});
        // Every seventh frame lasts 0.1 s, which is six steps at 60 per second and more than the
        // three that are run, so dropped time is covered as well.
        Frame(frame % 7 == 0 ? 0.1 : 1.0 / 60);
        for (size_t i = 1; i < bones.size(); ++i) {
            worst = std::max(worst, std::fabs(Distance(bones[i - 1]->position(), bones[i]->position()) - rest[i - 1]));
        }
        moved = std::max(moved, Distance(bones.back()->position(), hero->TransformPoint({0, -5, 0})));
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_GT(moved, 0.1f);  // the chain did swing away from its rest pose
    // Six bones plus the end particle that endLength asks for.
    EXPECT_EQ(skeleton->boneList[0]._particles.size(), 7u);
}

TEST_F(FlexBoneTest, StepsFollowTheUpdateRateAndDropTimeBeyondThree) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    FlexBone chain = Chain(bones[0]);
    chain.SetupParticles();
    // 0.1 s is worth six steps. Only three are run and the rest is discarded, not carried over, so
    // a slow frame leaves no backlog.
    chain.Simulate(0.1f);
    EXPECT_EQ(chain._time, 0);
    // One step of 1/60 s, about 0.0167, fits into 0.02 and the remaining 0.0033 waits in _time for
    // the next call.
    chain.Simulate(0.02f);
    EXPECT_NEAR(chain._time, 0.02f - 1.0f / 60, 1e-6f);
    // Starting from zero makes the leftover below exactly the 0.01 passed in, which is short of
    // one step.
    chain._time = 0;

    // With no step due the chain moves with the character, keeping its shape.
    const Vector3 tip = chain._particles[2].position;
    hero->setPosition({1, 0, 0});
    chain.Simulate(0.01f);
    EXPECT_NEAR(chain._time, 0.01f, 1e-7f);
    EXPECT_NEAR(Distance(chain._particles[2].position, tip + Vector3(1, 0, 0)), 0, kNear);
    EXPECT_NEAR(Distance(bones[2]->position(), Vector3(1, -2, 0)), 0, kNear);

    // With a rate of 0 no time is gathered, so even 5 s leave _time at the 0.01 of the previous
    // call.
    chain.updateRate = 0;
    chain.Simulate(5);
    EXPECT_NEAR(chain._time, 0.01f, 1e-7f);
}

TEST_F(FlexBoneTest, EndParticlesComeOnlyWithALengthOrAnOffset) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    FlexBone chain = Chain(bones[0]);
    chain.SetupParticles();
    EXPECT_EQ(chain._particles.size(), 3u);
    EXPECT_FLOAT_EQ(chain._boneTotalLength, 2);

    chain.endLength = 0.5f;
    // SetupParticles starts afresh on each call: three bones and one end particle make 4, not 7.
    chain.SetupParticles();
    ASSERT_EQ(chain._particles.size(), 4u);
    // Valid only until the next SetupParticles call, which rebuilds the vector it points into.
    const FlexBone::Particle& end = chain._particles[3];
    // An end particle stands past the last bone, so there is no transform to move. Its parent is
    // particle 2, the last bone, and it lies at -2 - 0.5 = -2.5.
    EXPECT_TRUE(end.transform.isNull());
    EXPECT_EQ(end.parentIndex, 2);
    EXPECT_NEAR(Distance(end.position, Vector3(0, -2.5f, 0)), 0, kNear);
    EXPECT_FLOAT_EQ(chain._boneTotalLength, 2.5f);

    // The length is cleared so that the offset alone asks for the end particle.
    chain.endLength = 0;
    chain.endOffset = {1, 0, 0};
    hero->setEulerAngles({0, 90, 0});  // the offset is in the character's directions
    chain.SetupParticles();
    ASSERT_EQ(chain._particles.size(), 4u);
    // A turn of 90 degrees about Y takes the offset (1, 0, 0) to (0, 0, -1), which is added to the
    // last bone at (0, -2, 0). The bones lie on the turning axis and do not move.
    EXPECT_NEAR(Distance(chain._particles[3].position, Vector3(0, -2, -1)), 0, kNear);
}

TEST_F(FlexBoneTest, ExcludedBonesAndTheirSubtreesGiveNoParticles) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    // A second branch below the root, made of two bones. Only its first bone is excluded, so the
    // absence of the second shows that the whole subtree is skipped.
    const std::vector<Ref<Transform>> side = Hang(2, bones[0]);
    FlexBone chain = Chain(bones[0]);
    // This skeleton has no chains of its own and only supplies the exclusion list, which the chain
    // reads through its `skeleton` reference.
    const Ref<Skeleton> skeleton = Place({});
    skeleton->exclusions = {side[0]};
    chain.skeleton = skeleton;
    chain.SetupParticles();
    std::vector<Ref<Transform>> seen;
    for (const FlexBone::Particle& p : chain._particles) seen.push_back(p.transform);
    EXPECT_THAT(seen, ElementsAre(bones[0], bones[1], bones[2]));
    EXPECT_THAT(std::vector<int32_t>({chain._particles[1].parentIndex, chain._particles[2].parentIndex}),
                ElementsAre(0, 1));

    chain.endLength = 1;  // an excluded child then ends the chain there
    chain.SetupParticles();
    // Three bones and two ends: one end follows bones[2], and the other hangs from the root in
    // place of the excluded branch. The branch of bones[1] is walked first, so its end comes
    // before the root's.
    EXPECT_EQ(chain._particles.size(), 5u);
    EXPECT_TRUE(chain._particles[3].transform.isNull());
    EXPECT_EQ(chain._particles[3].parentIndex, 2);
    EXPECT_EQ(chain._particles[4].parentIndex, 0);
}

TEST_F(FlexBoneTest, DistributionCurvesScaleAlongTheChainAndResultsAreClamped) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    FlexBone chain = Chain(bones[0]);
    chain.stiffness = 0.5f;
    // Curves are read at the distance along the chain divided by its total length, here 0, 0.5 and
    // 1. Stiffness gives 0.5 times 0, 10 and 20, that is 0, 5 and 10, clamped to 0, 1 and 1.
    chain.stiffnessDistrib = Curve::Linear(0, 0, 1, 20);
    chain.elasticity = 0.5f;
    chain.elasticityDistrib = Curve::Linear(0, 1, 1, 0);
    chain.radius = 1;
    // Gives -1, 0 and 1 along the chain. A negative radius is raised to 0, so the first particle
    // ends with 0.
    chain.radiusDistrib = Curve::Linear(0, -1, 1, 1);
    chain.SetupParticles();
    std::vector<float> damping, stiffness, elasticity, radius;
    for (const FlexBone::Particle& p : chain._particles) {
        damping.push_back(p.damping);
        stiffness.push_back(p.stiffness);
        elasticity.push_back(p.elasticity);
        radius.push_back(p.radius);
    }
    EXPECT_THAT(damping, ElementsAre(0.1f, 0.1f, 0.1f));  // no keys: unchanged
    EXPECT_THAT(stiffness, ElementsAre(0, 1, 1));
    EXPECT_THAT(elasticity, ElementsAre(0.5f, 0.25f, 0));
    EXPECT_THAT(radius, ElementsAre(0, 0, 1));

    chain.damping = 3;
    // Updates the existing particles without rebuilding them; a damping of 3 is cut to 1.
    chain.UpdateParameters();
    EXPECT_EQ(chain._particles[1].damping, 1);
}

// One call of Collide: the collider's height and bound, the particle before it and the position
// expected after it. A height of 0 makes the collider a plain sphere, and the name is printed when
// the case fails.
struct CollideCase {
    const char* name;
    float height;
    FlexCollideCore::Bound bound;
    Vector3 position;
    float particleRadius;
    Vector3 expected;
};

TEST_F(FlexBoneTest, CollidersMoveParticlesOutOfOrBackIntoTheirShapes) {
    using enum FlexCollideCore::Bound;
    const Ref<SphereCollider> collider = SceneObject::Create("collider")->AddComponent<SphereCollider>();
    collider->transform()->setPosition({0, 1, 0});
    collider->transform()->setLocalScale({2, 2, 2});  // radius 0.5 becomes 1; height does not scale
    collider->center = {0, 0.5f, 0};                  // 1 in the world
    // The world centre is (0, 2, 0) and the radius 1. Outside, a particle of radius 0.25 is pushed
    // to 1 + 0.25 from the centre, y = 3.25; Inside, it is held within 1 - 0.25, y = 2.75. A
    // particle exactly at the centre has no direction to be pushed in. For the capsule the upper
    // end centre lies at y = 4 after scaling, so its tip is at 5.
    const CollideCase cases[] = {
        {"sphere pushes out to its surface plus the particle", 0, Outside, {0, 2.5f, 0}, 0.25f, {0, 3.25f, 0}},
        {"a particle at the centre stays", 0, Outside, {0, 2, 0}, 0.25f, {0, 2, 0}},
        {"sphere leaves outside particles alone", 0, Outside, {3, 2, 0}, 0.25f, {3, 2, 0}},
        {"inside sphere pulls back", 0, Inside, {0, 5, 0}, 0.25f, {0, 2.75f, 0}},
        {"inside sphere leaves inner particles", 0, Inside, {0.5f, 2, 0}, 0.25f, {0.5f, 2, 0}},
        // Half the height 3 less the radius puts the ends 1 unit above and below the centre in local space.
        {"capsule side pushes out sideways", 3, Outside, {0.5f, 2, 0}, 0, {1, 2, 0}},
        {"capsule end pushes out round", 3, Outside, {0, 4.5f, 0}, 0, {0, 5, 0}},
        {"inside capsule pulls in from the side", 3, Inside, {3, 2.5f, 0}, 0, {1, 2.5f, 0}},
        {"inside capsule pulls in past the end", 3, Inside, {0, 7, 0}, 0, {0, 5, 0}},
    };
    for (const CollideCase& c : cases) {
        collider->height = c.height;
        collider->bound = c.bound;
        // Collide changes the position in place, so it works on a copy and the table stays
        // constant.
        Vector3 position = c.position;
        collider->Collide(position, c.particleRadius);
        EXPECT_NEAR(Distance(position, c.expected), 0, kNear) << c.name;
    }
    collider->height = 3;
    // The height of 3 keeps the shape a capsule, whose direction comes from the axis. A value that
    // names no axis raises an error instead of falling back to one.
    collider->axis = static_cast<Axis>(7);
    Vector3 position;
    EXPECT_THROW(collider->Collide(position, 0), OutOfRangeError);
}

TEST_F(FlexBoneTest, APlaneKeepsParticlesOnOneSide) {
    const Ref<PlaneCollider> plane = SceneObject::Create("floor")->AddComponent<PlaneCollider>();
    plane->transform()->setPosition({0, -1, 0});
    // The position is taken by value, so each call starts from its own point. The particle radius
    // of 5 has no effect: points land on the plane itself, not 5 units off it.
    const auto moved = [&](Vector3 position) {
        plane->Collide(position, 5);
        return position;
    };
    EXPECT_EQ(moved({1, -3, 2}), Vector3(1, -1, 2));
    EXPECT_EQ(moved({1, 3, 2}), Vector3(1, 3, 2));
    // Inside swaps the side that is kept: points above the plane are now brought down to y = -1
    // and those below stay.
    plane->bound = FlexCollideCore::Bound::Inside;
    EXPECT_EQ(moved({1, -3, 2}), Vector3(1, -3, 2));
    EXPECT_EQ(moved({1, 3, 2}), Vector3(1, -1, 2));
    plane->axis = Axis::X;
    // The bound is still Inside, and the turned X axis describes the same horizontal plane, so the
    // result matches the Y case above.
    plane->transform()->setEulerAngles({0, 0, 90});  // its right now points up
    EXPECT_NEAR(Distance(moved({1, 3, 2}), Vector3(1, -1, 2)), 0, kNear);
}

TEST_F(FlexBoneTest, AChainFarFromItsReferencePausesAndResetsWhenItComesBack) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    const Ref<Transform> watcher = SceneObject::Create("watcher")->transform();
    // The limit is left at its default: a reference 25 units away lies beyond it, and the 19 used
    // later lies within it.
    watcher->setPosition({25, 0, 0});
    FlexBone chain = Chain(bones[0]);
    chain.distantDisable = true;
    chain.referenceObject = watcher;
    chain.force = {0, 0, -0.01f};
    const Ref<Skeleton> skeleton = Place({chain});
    // Refers to the skeleton's own copy; the local `chain` is not simulated.
    FlexBone& placed = skeleton->boneList[0];
    Frame();
    EXPECT_TRUE(placed.pausedByDistance());
    EXPECT_NEAR(Distance(bones[2]->position(), Vector3(0, -2, 0)), 0, kNear);  // neither simulated nor swung

    // A wild position planted during the pause. Had the chain resumed from it without a reset, the
    // last bone would be pulled far from its rest place and fail the 0.5 limit below.
    placed._particles[2].position = {9, 9, 9};
    watcher->setPosition({19, 0, 0});
    Frame();
    EXPECT_FALSE(placed.pausedByDistance());
    EXPECT_LT(Distance(bones[2]->position(), Vector3(0, -2, 0)), 0.5f);  // reset first, then one step of gravity
}

TEST_F(FlexBoneTest, TheMainCameraIsTheReferenceWhenNoneIsSet) {
    const std::vector<Ref<Transform>> bones = Hang(2);
    const Ref<Camera> camera = SceneObject::Create("eye")->AddComponent<Camera>();
    camera->isMain = true;
    camera->transform()->setPosition({0, 0, 30});
    FlexBone chain = Chain(bones[0]);
    chain.distantDisable = true;
    // CheckDistance needs no particles. With no referenceObject the distance is taken to the main
    // camera, 30 units away.
    chain.CheckDistance();
    EXPECT_TRUE(chain._distantDisabled);
}

TEST_F(FlexBoneTest, AFrozenAxisHoldsTheChainInAPlaneThroughEachParent) {
    const auto sway = [&](FlexBone::FreezeAxis axis) {
        // Each run hangs new bones from the character, so no run starts from the swing of the one
        // before.
        const std::vector<Ref<Transform>> bones = Hang(4);
        FlexBone chain = Chain(bones[0]);
        chain.force = {0.02f, 0, 0.02f};
        chain.freezeAxis = axis;
        chain.SetupParticles();
        for (int i = 0; i < 20; ++i) {
            // Puts the bones back into their rest pose before each step, so the simulation
            // measures the chain's shape from that pose and not from the last frame's result.
            chain.RestoreBones();
            chain.Simulate(1.0f / 60);
        }
        return bones[3]->position();
    };
    // The free run proves that the force moves the tip along both X and Z. Without it, a tip near
    // 0 on the frozen axis would show nothing.
    const Vector3 free = sway(FlexBone::FreezeAxis::None);
    EXPECT_GT(free.x, 0.05f);
    EXPECT_GT(free.z, 0.05f);
    const Vector3 noX = sway(FlexBone::FreezeAxis::X);
    EXPECT_NEAR(noX.x, 0, kNear);
    EXPECT_GT(noX.z, 0.05f);
    const Vector3 noZ = sway(FlexBone::FreezeAxis::Z);
    EXPECT_NEAR(noZ.z, 0, kNear);
    EXPECT_GT(noZ.x, 0.05f);
}

TEST_F(FlexBoneTest, ABoneWithTwoChildrenKeepsItsRotation) {
    const std::vector<Ref<Transform>> bones = Hang(2);
    const Ref<Transform> left = SceneObject::Create("left", bones[1])->transform();
    const Ref<Transform> right = SceneObject::Create("right", bones[1])->transform();
    left->setLocalPosition({-1, -1, 0});
    right->setLocalPosition({1, -1, 0});
    FlexBone chain = Chain(bones[0]);
    chain.force = {0, 0, 0.01f};
    // Stiffness and elasticity are switched off so that nothing draws the particles back to the
    // rest shape and the small force shows clearly.
    chain.stiffness = 0;
    chain.elasticity = 0;
    Place({chain});
    for (int i = 0; i < 10; ++i) Frame(1.0 / 60);
    // One rotation cannot point at two children at once, so a forked bone is not turned. bones[0]
    // has a single child and does turn, as the last check shows.
    EXPECT_EQ(bones[1]->localRotation(), Quaternion());
    EXPECT_GT(left->position().z, 0.05f);  // its children still follow their particles
    EXPECT_NE(bones[0]->localRotation(), Quaternion());
}

TEST_F(FlexBoneTest, TheSkeletonRestoresTheRestPoseWhenDisabledAndSkipsBrokenChains) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    FlexBone chain = Chain(bones[0]);
    chain.force = {0, 0, 0.01f};
    FlexBone lost;
    lost.root = Hang(1)[0];  // no character: skipped
    // The opposite case: a character but no root. Neither broken chain may stop the valid one
    // listed before them from swinging.
    FlexBone noRoot;
    noRoot.character = hero;
    const Ref<Skeleton> skeleton = Place({chain, lost, noRoot});
    for (int i = 0; i < 5; ++i) Frame(1.0 / 60);
    EXPECT_GT(bones[2]->position().z, 0.01f);
    EXPECT_TRUE(skeleton->boneList[1]._particles.empty());
    // Disabling puts back the stored local position and rotation, so the comparisons below can be
    // exact after five frames of swing.
    skeleton->setEnabled(false);
    EXPECT_EQ(bones[1]->localPosition(), Vector3(0, -1, 0));
    EXPECT_EQ(bones[0]->localRotation(), Quaternion());

    // Destroyed at once, and while the skeleton is disabled, so the chain meets a missing bone
    // when it is enabled again.
    DestroyImmediate(bones[2]->sceneObject());
    skeleton->setEnabled(true);
    Frame(1.0 / 60);
    EXPECT_TRUE(skeleton->boneList[0]._particles.empty());  // a lost bone ends the chain, quietly
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

TEST_F(FlexBoneTest, ACopiedCharacterGetsChainsOfItsOwnBones) {
    const std::vector<Ref<Transform>> bones = Hang(3);
    Place({Chain(bones[0])});
    // The skeleton sits below the character, so it is copied along with the bones, and its
    // references into that hierarchy must point to the copies. Otherwise two skeletons would move
    // the same bones.
    const Ref<Transform> copy = Instantiate(hero);
    const Ref<Skeleton> copied = copy->GetComponentInChildren<Skeleton>();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->boneList.size(), 1u);
    EXPECT_EQ(copied->boneList[0].character, copy);
    EXPECT_EQ(copied->boneList[0].root, copy->Find("bone0"));
    EXPECT_EQ(copied->boneList[0].updateRate, 60);
    // Particles and the back-reference to the skeleton are checked only after a Frame, since they
    // are built at run time for the copy's own bones.
    Frame();
    EXPECT_EQ(copied->boneList[0]._particles.size(), 3u);
    EXPECT_EQ(copied->boneList[0].skeleton, copied);
    EXPECT_EQ(copied->boneList[0]._particles[0].transform, copy->Find("bone0"));
}

}  // namespace
}  // namespace keln
