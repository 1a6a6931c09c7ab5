/*
 * Checks the spatial tree and the steering behaviours, which share no state with each other.
 * Objects enter the tree through Add, which sinks them to the deepest node that holds them whole
 * and records that node in the object through setOctive. Later moves and removals go by this back
 * pointer, and view queries collect objects by type. The steering tests feed fixed positions and
 * speeds to the behaviours and compare the resulting force.
 */
#include "framework/foundation/bindings/octive_tree.h"

#include <gmock/gmock.h>

#include "framework/foundation/bindings/steering.h"
#include "tests/support/seeded_random.h"

namespace keln {
namespace {

using testing::UnorderedElementsAreArray;

// A minimal object for the tree. The bounds can be changed from outside, but the tree learns of it
// only when the box is added again.
struct Box : IBoundsVo {
    explicit Box(Bounds bounds) : bounds(bounds) {}
    static std::shared_ptr<Box> Between(Vector3 min, Vector3 max) {
        return std::make_shared<Box>(Bounds::FromMinMax(min, max));
    }

    Bounds aabb() const override { return bounds; }
    OctiveTree* octive() const override { return node; }
    void setOctive(OctiveTree* to) override { node = to; }

    Bounds bounds;
    // Written by the tree and not owned here; null while no node holds the box.
    OctiveTree* node = nullptr;
};

// Adds nothing but a type of its own, so that a query by kind has something to tell apart.
struct Marker : Box {
    using Box::Box;
};

const Bounds kRoot = Bounds::FromMinMax({0, 0, 0}, {8, 10, 8});

TEST(OctiveTree, ChildrenSplitTheBoxByTheBitsOfTheirIndex) {
    OctiveTree flat(kRoot, 1, true);
    flat.Add(Box::Between({5, 1, 5}, {6, 2, 6}));
    ASSERT_EQ(flat.childCount(), 4);
    // A flat tree splits x and z but not y. Bit 0 of the index picks the upper x half and bit 1
    // the upper z half, so child 3 has both.
    EXPECT_EQ(flat.child(3)->box(), Bounds::FromMinMax({4, 0, 4}, {8, 10, 8}));
    EXPECT_EQ(flat.child(1)->box(), Bounds::FromMinMax({4, 0, 0}, {8, 10, 4}));

    OctiveTree full(kRoot, 1, false);
    full.Add(Box::Between({1, 6, 1}, {2, 7, 2}));
    ASSERT_EQ(full.childCount(), 8);
    // With y split as well, bit 2 picks the upper half. The box lies in child 4, so children 0 to
    // 4 are made and slot 5 stays null, while childCount still gives 8.
    EXPECT_EQ(full.child(4)->box(), Bounds::FromMinMax({0, 5, 0}, {4, 10, 4}));
    EXPECT_EQ(full.child(4)->ToString(), "Otree 4, L:1, B: " + ToString(full.child(4)->box()));
    EXPECT_NE(full.child(3), nullptr) << "every child up to the one taken is made";
    EXPECT_EQ(full.child(5), nullptr);
}

TEST(OctiveTree, ObjectsGoAsDeepAsTheyFitAndMoveWhenAddedAgain) {
    OctiveTree root(kRoot, 3, true);
    // At level 3 a cell is 8 / 2^3 = 1 unit wide, and this box fits into the one from 0 to 1. The
    // wide one crosses the middle at x 4, so no child can hold it and it stays in the root.
    const auto small = Box::Between({0.5f, 1, 0.5f}, {0.9f, 2, 0.9f});
    const auto wide = Box::Between({3, 1, 3}, {5, 2, 5});
    root.Add(small);
    root.Add(wide);
    EXPECT_EQ(wide->node, &root);
    ASSERT_NE(small->node, nullptr);
    EXPECT_EQ(small->node->level(), 3);
    OctiveTree* first = small->node;
    root.Add(small);
    EXPECT_EQ(small->node, first);
    EXPECT_EQ(first->GetObjects().Count(), 1);

    small->bounds = Bounds::FromMinMax({7, 1, 7}, {7.5f, 2, 7.5f});
    root.Add(small);
    EXPECT_NE(small->node, first);
    EXPECT_EQ(first->GetObjects().Count(), 0);
    // Remove works on the node it is called on and does not search the children, so the call has
    // to go through the object's own node.
    root.Remove(small);
    EXPECT_NE(small->node, nullptr) << "the root does not hold it";
    small->node->Remove(small);
    EXPECT_EQ(small->node, nullptr);

    OctiveTree shallow(kRoot, 0, true);
    shallow.Add(small);
    EXPECT_EQ(small->node, &shallow);
}

TEST(OctiveTree, ANodeThatGoesLetsGoOfItsObjects) {
    const auto box = Box::Between({0.5f, 1, 0.5f}, {0.9f, 2, 0.9f});
    {
        OctiveTree root(kRoot, 2, false);
        root.Add(box);
        EXPECT_NE(box->node, nullptr);
    }
    EXPECT_EQ(box->node, nullptr);
}

TEST(OctiveTree, ViewQueryFindsWhatABruteForceTestFindsOfTheKindAsked) {
    const Bounds world = Bounds::FromMinMax({-50, 0, -50}, {50, 20, 50});
    OctiveTree root(world, 4, false);
    support::SeededRandom random(5);
    std::vector<std::shared_ptr<Box>> all;
    for (int i = 0; i < 300; ++i) {
        // The largest corner is 48 + 2 = 50 in x and z and 18 + 2 = 20 in y, which keeps the boxes
        // within the world.
        const Vector3 min(random.Between(-50, 48), random.Between(0, 18), random.Between(-50, 48));
        const Vector3 size(random.Between(0.1f, 2), random.Between(0.1f, 2), random.Between(0.1f, 2));
        all.push_back(i % 3 == 0 ? std::make_shared<Marker>(Bounds::FromMinMax(min, min + size))
                                 : Box::Between(min, min + size));
        root.Add(all.back());
    }
    // The inverse of the camera's placement takes world points into camera space first, and the
    // projection then applies to those; the order of the factors matters.
    const Matrix4x4 view = Matrix4x4::Perspective(60, 1.5f, 0.3f, 40) *
                           Inverse(Matrix4x4::TRS({0, 10, 0}, Quaternion::Euler(0, 30, 0), Vector3::kOne));
    const std::array<Plane, 6> planes = FrustumPlanes(view);

    std::vector<std::shared_ptr<Box>> seen, expected;
    std::vector<std::shared_ptr<Marker>> markers, expectedMarkers;
    root.TestPlanesAABB<Box>(planes, seen);
    root.TestPlanesAABB<Marker>(planes, markers);
    for (const auto& box : all) {
        if (!ReachesInside(planes, box->bounds)) continue;
        expected.push_back(box);
        if (auto marker = std::dynamic_pointer_cast<Marker>(box)) expectedMarkers.push_back(marker);
    }
    EXPECT_THAT(seen, UnorderedElementsAreArray(expected));
    EXPECT_THAT(markers, UnorderedElementsAreArray(expectedMarkers));
    // Without these two checks, a view that saw nothing or everything would let the comparison
    // pass without testing the culling.
    EXPECT_GT(expected.size(), 10u);
    EXPECT_LT(expected.size(), all.size());
    EXPECT_GE(root.countTest, 1);

    const int32_t tests = root.countTest;
    // With {} for the planes, no test is counted and the earlier results stay in the list.
    root.TestPlanesAABB<Box>({}, seen);
    EXPECT_EQ(root.countTest, tests);
    EXPECT_EQ(seen.size(), expected.size());
}

struct Walker : ISteerEntity {
    Walker(Vector3 at, Vector3 moving, float top) : at(at), moving(moving), top(top) {}
    Vector3 position() const override { return at; }
    Vector3 velocity() const override { return moving; }
    float maxSpeed() const override { return top; }

    Vector3 at, moving;
    float top;
};

TEST(Steering, SeekSlowsDownOnArrival) {
    SteeringSeek seek;
    seek.entity = std::make_shared<Walker>(Vector3(1, 0, 0), Vector3(0, 0, 1), 8);
    seek.slow = 4;
    // The wanted speed falls with distance inside the slow radius: 8 * 1 / 4 = 2, and the current
    // velocity (0,0,1) is subtracted. At distance 10 the full 8 applies.
    EXPECT_EQ(seek.Calc({2, 0, 0}), Vector3(2, 0, -1));
    EXPECT_EQ(seek.Calc({11, 0, 0}), Vector3(8, 0, -1));
    seek.slow = 0;
    EXPECT_EQ(seek.Calc({1, 0, 0}), Vector3(0, 0, -1));
    // A radius of zero is replaced by a small one in the field itself, which keeps the division
    // defined.
    EXPECT_EQ(seek.slow, 0.001f);
}

TEST(Steering, SeparationPushesAwayFromNeighboursButNotFromItself) {
    SteeringSeperation separation;
    separation.entity = std::make_shared<Walker>(Vector3(), Vector3(), 1);
    const std::vector<std::shared_ptr<ISteerEntity>> neighbours{
        separation.entity, std::make_shared<Walker>(Vector3(2, 0, 0), Vector3(), 1)};
    // The push is the inverse of the distance, 1 / 2, pointing away from the neighbour. A
    // different walker at distance zero gives no direction and adds nothing.
    EXPECT_EQ(separation.Calc(neighbours), Vector3(-0.5f, 0, 0));
    EXPECT_EQ(separation.Calc({}), Vector3());
    const std::vector<std::shared_ptr<ISteerEntity>> onTop{std::make_shared<Walker>(Vector3(), Vector3(), 1)};
    EXPECT_EQ(separation.Calc(onTop), Vector3());
}

}  // namespace
}  // namespace keln
