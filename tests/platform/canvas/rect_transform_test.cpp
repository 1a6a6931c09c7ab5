/*
 * Checks the geometry of rectangles that are anchored to their parents, and who is told when they
 * change. The fixture holds a parent of 400 by 200 and a child, and InParent gives the child's
 * rectangle in the parent's space for comparison with values worked out by hand. RectWatcher
 * counts the announcements and can act during one. The last tests turn screen points into points
 * on a rectangle's plane, with and without a camera.
 */
#include "platform/canvas/rect_transform.h"

#include "platform/canvas/screen_space.h"
#include "platform/graphics/camera.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/support/near_vector.h"

namespace platform::canvas_test {
namespace {

using support::NearVector;

class RectWatcher : public UiBehaviour {
public:
    int changes = 0;
    std::function<void()> reaction;

private:
    void OnRectChanged() override {
        ++changes;
        // The reaction may change or destroy the tree while the announcements are still going out.
        if (reaction) reaction();
    }
};

class RectTransformTest : public testing::Test {
protected:
    // The members below are initialized before this body runs. Parent must stay declared ahead of
    // child, which is created under it.
    RectTransformTest() { parent->setSizeDelta({400, 200}); }

    // Measured from the parent's pivot; holds only while the child is neither turned nor scaled.
    Rect InParent() const { return {child->rect().min() + child->localPosition().xy(), child->rect().size()}; }

    Ref<RectTransform> parent = RectTransform::Create("parent");
    Ref<RectTransform> child = RectTransform::Create("child", parent);
};

TEST_F(RectTransformTest, AnchorsOffsetsAndPositionStayCoupled) {
    child->setAnchorMin({0, 0.5f});
    child->setAnchorMax({1, 1});
    child->setPivot({0.25f, 0});
    child->setOffsetMin({10, 20});
    child->setOffsetMax({-30, -40});
    // The anchors span -200 to 200 across and 0 to 100 up. The offsets move these edges to -190
    // and 170, and to 20 and 60. The size delta is the size less the span: 360 - 400 = -40 and 40
    // - 100 = -60.
    EXPECT_EQ(InParent(), Rect(-190, 20, 360, 40));
    EXPECT_EQ(child->sizeDelta(), Vector2(-40, -60));

    child->setLocalPosition(child->localPosition() + Vector3(5, 6, 7));
    EXPECT_EQ(child->offsetMin(), Vector2(15, 26));

    parent->setSizeDelta({800, 400});
    parent->setPivot({0, 0});
    // The anchors now span 0 to 800 and 200 to 400. The offsets are unchanged, so the edges are 15
    // and 800 - 25 = 775, and 226 and 400 - 34 = 366.
    EXPECT_EQ(InParent(), Rect(15, 226, 760, 140));
    EXPECT_EQ(child->localPosition().z, 7);

    child->SetSize(Axis::Horizontal, 50);
    EXPECT_EQ(child->rect().width, 50);
    child->PlaceFromEdge(RectEdge::Right, 10, 60);
    child->PlaceFromEdge(RectEdge::Top, 20, 30);
    // The right edge is 10 in from 800 and the top one 20 down from 400: 800 - 10 - 60 = 730 and
    // 400 - 20 - 30 = 350.
    EXPECT_EQ(InParent(), Rect(730, 350, 60, 30));
}

TEST_F(RectTransformTest, NewParentKeepsEitherThePlaceOrTheAnchoring) {
    const Ref<RectTransform> other = RectTransform::Create("other");
    other->setAnchoredPosition({1000, 0});
    child->StretchToParent();
    const auto corners = child->GetWorldCorners();

    child->SetParent(other, Keep::World);
    EXPECT_EQ(child->GetWorldCorners(), corners);

    child->StretchToParent();
    // Keeps the anchors and offsets rather than the place, so the child stretches over its old
    // parent again and has the corners it started with.
    child->SetParent(parent, Keep::Local);
    EXPECT_EQ(child->GetWorldCorners(), corners);
    EXPECT_EQ(child->sizeDelta(), Vector2());
}

TEST_F(RectTransformTest, TakesOverFromAPlainTransform) {
    const Ref<SceneObject> plain = SceneObject::Create("plain", parent);
    plain->transform()->setLocalPosition({7, 8, 9});
    child->SetParent(plain->transform(), Keep::Local);
    child->StretchToParent();
    // A plain transform has no rectangle, so there is nothing to stretch over.
    EXPECT_EQ(child->rect().size(), Vector2());

    // The object gets a RectTransform in place of its plain one. Position and child are kept, and
    // the child now has 100 by 100 to fill.
    EXPECT_EQ(RectTransform::Require(*plain)->localPosition(), Vector3(7, 8, 9));
    EXPECT_EQ(child->rect().size(), Vector2(100, 100));
}

TEST_F(RectTransformTest, OnlyANewRectangleIsAnnouncedAndOnlyOnceAllAreRight) {
    const Ref<RectTransform> stretched = RectTransform::Create("stretched", parent);
    stretched->StretchToParent();
    const auto watch = [](Ref<RectTransform> rect) { return rect->sceneObject()->AddComponent<RectWatcher>(); };
    const Ref<RectWatcher> ofParent = watch(parent), ofFixed = watch(child), ofStretched = watch(stretched);

    // A move alone changes no rectangle and is not announced. The resize reaches the parent and
    // the stretched child, but not the child of fixed size.
    parent->setAnchoredPosition({5, 5});
    parent->setSizeDelta({10, 10});
    EXPECT_EQ(std::tuple(ofParent->changes, ofFixed->changes, ofStretched->changes), std::tuple(1, 0, 1));

    // When the first watcher is told, the rectangles below must already be up to date. Destroying
    // the parent here must also cancel the announcement still due to the stretched child.
    ofParent->reaction = [&] {
        EXPECT_EQ(stretched->rect().width, 20);
        DestroyImmediate(parent);
    };
    ofStretched->reaction = [] { FAIL() << "a destroyed behaviour was notified"; };
    parent->setSizeDelta({20, 20});
}

TEST_F(RectTransformTest, ScreenPointsMeetItsPlane) {
    child->setPosition({30, 40, 500});
    child->setLocalEulerAngles({20, 30, 40});
    child->setLocalScale({2, 3, 1});
    const Ref<Camera> perspective = SceneObject::Create("camera")->AddComponent<Camera>();

    // Without a camera, screen and world points are the same, as on an overlay.
    for (const Ref<Camera> camera : {Ref<Camera>(), perspective}) {
        const auto screenOf = [&](Vector3 local) { return WorldToScreen(camera, child->TransformPoint(local)); };
        EXPECT_THAT(Vector3(ScreenToLocal(*child, screenOf({45, -20, 0}), camera).value()),
                    NearVector({45, -20, 0}, 0.05f));
        // The rectangle reaches 50 from its pivot, so 49 is inside and 51 outside, whatever the
        // turn and the uneven scale.
        EXPECT_TRUE(ContainsScreenPoint(*child, screenOf({49, 49, 0}), camera));
        EXPECT_FALSE(ContainsScreenPoint(*child, screenOf({51, 49, 0}), camera));
    }

    // The plane now lies behind the camera, so a ray through the screen point never meets it and
    // no value comes back.
    child->setPosition({0, 0, -500});
    EXPECT_FALSE(ScreenToLocal(*child, {640, 360}, perspective));
    // A scale of zero leaves no plane to hit. The answer must be no, not the result of a division
    // by zero.
    child->setLocalScale({});
    EXPECT_FALSE(ContainsScreenPoint(*child, {300, 300}, nullptr));
}

TEST_F(RectTransformTest, ChangedFlagFollowsAncestors) {
    child->setHasChanged(false);
    EXPECT_FALSE(child->hasChanged());
    // The child's own values do not change, but its place in the world does.
    parent->setAnchoredPosition({1, 0});
    EXPECT_TRUE(child->hasChanged());
}

}  // namespace
}  // namespace platform::canvas_test
