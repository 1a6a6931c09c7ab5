/*
 * Drives the event system with injected mouse, touch and key input and checks which handlers it
 * calls and in what order. Small witness behaviours append each call to one shared journal as
 * "name:word ", and a test compares the journal with the sequence that it expects. Taking the
 * journal empties it, so each comparison covers just what happened since the last. Raycasts are
 * also checked directly, through the names of the objects hit, topmost first.
 */
#include <gtest/gtest.h>

#include "platform/canvas/canvas_group.h"
#include "platform/canvas/mask.h"
#include "platform/core/error.h"
#include "platform/graphics/camera.h"
#include "tests/platform/input/released_input.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/interactive_canvas.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using namespace support;

std::string journal;
std::string TakeJournal() { return std::exchange(journal, {}); }

// Base of the handlers below. It records the latest event as well as the word, so a test can look
// into the event afterwards.
class Witness : public Behaviour {
public:
    /// Called with each word that it notes.
    Delegate<void(const std::string&)> react;
    // A copy, so it can be read after the event system is done with the event. Select, deselect
    // and submit carry no event and reset it to an empty one.
    PointerEvent last;

protected:
    void Note(const std::string& word, const PointerEvent& event = {}) {
        journal += name() + ":" + word + " ";
        last = event;
        // Comes last because the reaction may throw or destroy this object: the note is already
        // written, and no member is touched afterwards.
        react(word);
    }
};

struct Clickable : Witness, IPressHandler, IClickHandler {
    void OnPointerDown(PointerEvent& event) override { Note("down", event); }
    void OnPointerUp(PointerEvent& event) override { Note("up", event); }
    void OnPointerClick(PointerEvent& event) override { Note("click", event); }
};
struct Draggable : Witness, IDragHandler {
    void OnBeginDrag(PointerEvent& event) override { Note("begin", event); }
    void OnDrag(PointerEvent& event) override { Note("drag", event); }
    void OnEndDrag(PointerEvent& event) override { Note("end", event); }
};
struct Hoverable : Witness, IHoverHandler {
    void OnPointerEnter(PointerEvent& event) override { Note("enter", event); }
    void OnPointerExit(PointerEvent& event) override { Note("exit", event); }
};
// Takes no pointer events, so a click on it can only affect the selection.
struct Focusable : Witness, ISelectionHandler, ISubmitHandler {
    void OnSelect() override { Note("select"); }
    void OnDeselect() override { Note("deselect"); }
    void OnSubmit() override { Note("submit"); }
};
// Turns the pointer away at every point, whatever is drawn there.
struct RefuseAll : Behaviour, IRaycastFilter {
    bool AcceptsRaycast(Vector2, Ref<Camera>) const override { return false; }
};

class EventSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // What the previous test's witnesses noted as they were destroyed.
        journal.clear();
        StartDrivenPlatform();
        input_test::ReleaseInput();
        root = InteractiveCanvas();
    }

    // Runs a frame first, so that changes just made to the scene are taken in before the raycast.
    static std::string HitsAt(Vector2 position) {
        RunFrames(1);
        std::vector<RaycastHit> hits;
        EventSystem::current()->RaycastAll(position, hits);
        std::string names;
        for (const RaycastHit& hit : hits) names += hit.sceneObject->name() + " ";
        return names;
    }

    Ref<RectTransform> root;
    const Rect square{0, 0, 100, 100};
};

TEST_F(EventSystemTest, HitsComeInTheReverseOfTheDrawingOrder) {
    PlainImage("high", InteractiveCanvas(5), square);
    PlainImage("low", InteractiveCanvas(-5), square);
    const Ref<RectTransform> first = PlainImage("first", root, square);
    PlainImage("child", first, square);
    const Ref<RectTransform> nested = PlainImage("nested", root, square);
    const Ref<Canvas> nestedCanvas = nested->sceneObject()->AddComponent<Canvas>();
    PlainImage("last", root, square);
    // Canvases go by sorting order, 5 before 0 before -5. Within one, a later sibling lies above
    // an earlier one, and a child above its parent.
    EXPECT_EQ(HitsAt({50, 50}), "high last nested child first low ");
    EXPECT_EQ(HitsAt({150, 50}), "");

    // Until now the nested canvas kept its place among its siblings. With its own order of 9 it
    // rises above the canvas of order 5.
    nestedCanvas->setOverrideSorting(true);
    nestedCanvas->sortingOrder = 9;
    // An index past the end makes it the last sibling, so it and its child are now drawn over
    // "last".
    first->setSiblingIndex(9);
    EXPECT_EQ(HitsAt({50, 50}), "nested high child first last low ");

    // The nested canvas has no raycaster of its own, so its image disappears from the hits along
    // with the root's.
    root->GetComponent<CanvasRaycaster>()->setEnabled(false);
    EXPECT_EQ(HitsAt({50, 50}), "high low ");
}

TEST_F(EventSystemTest, ClipsFiltersAndGroupsKeepAPointerOff) {
    const Ref<RectTransform> clip = PlainImage("clip", root, square);
    clip->sceneObject()->AddComponent<RectMask>();
    // Reaches to x = 300, but the mask cuts it at 100, which is why nothing is hit at 200 below.
    PlainImage("wide", clip, {0, 0, 300, 100});
    // This and the three after it cover the same square and are later siblings, so each would be
    // listed before "wide" if its way of refusing failed.
    PlainImage("decoration", root, square)->GetComponent<Image>()->raycastTarget = false;
    PlaceControl<RefuseAll>("filtered", root, square);
    PlaceControl<CanvasGroup>("ghost", root, square)->setBlocksRaycasts(false);
    PlainImage("hidden", root, square)->sceneObject()->SetActive(false);
    EXPECT_EQ(HitsAt({50, 50}), "wide clip ");
    EXPECT_EQ(HitsAt({200, 50}), "");
}

TEST_F(EventSystemTest, AWorldCanvasIsHitThroughItsCameraAndBehindOverlays) {
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Gives each sign a canvas of its own, 2 by 2 in world units, at the given distance along z.
    const auto signAt = [&](std::string name, float distance) {
        const Ref<RectTransform> sign = InteractiveCanvas();
        sign->GetComponent<Canvas>()->setRenderMode(RenderMode::World);
        sign->GetComponent<Canvas>()->setWorldCamera(camera);
        sign->setSizeDelta({2, 2});
        sign->setPosition({0, 0, distance});
        return PlaceControl<Clickable>(std::move(name), sign, {0, 0, 2, 2});
    };
    const Ref<Clickable> near = signAt("near", 10);
    signAt("far", 20);
    // Lies behind the camera, so the ray must not reach it although it is in line with the others.
    signAt("behind", -10);
    // Even an order of -100 puts an overlay in front of a world canvas.
    PlainImage("overlay", InteractiveCanvas(-100), {630, 350, 20, 20});
    EXPECT_EQ(HitsAt({640, 360}), "overlay near far ");

    // 50 pixels to the side: clear of the overlay, yet still on the near sign.
    ClickAt({690, 360});
    EXPECT_EQ(TakeJournal(), "near:down near:up near:click ");
    EXPECT_EQ(near->last.pressCamera, camera);
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnOneHandler) {
    const Ref<Clickable> button = PlaceControl<Clickable>("a", root, square);
    // Has no handler, so a press on it goes up to its parent "a".
    const Ref<RectTransform> icon = PlainImage("icon", button->transform(), {0, 0, 20, 20});
    PlaceControl<Clickable>("b", root, {100, 0, 100, 100});

    PressAt({10, 10});
    // Off the icon but still on "a". The click compares handlers, not the objects under the
    // pointer.
    ReleaseAt({80, 80});
    EXPECT_EQ(TakeJournal(), "a:down a:up a:click ");
    // The handler can still learn which object was really pressed.
    EXPECT_EQ(button->last.rawPressTarget, icon->sceneObject());

    PressAt({80, 80});
    // "a" hears of the release wherever it happens, but "b" gets no click for a press that it
    // never had.
    ReleaseAt({150, 50});
    EXPECT_EQ(TakeJournal(), "a:down a:up ");

    // Each finger has a press of its own, so the second can click "b" while the first holds "a".
    // All four events are handled in a single frame, in order.
    InjectInput::TouchDown(0, {50, 50});
    InjectInput::TouchDown(1, {150, 50});
    InjectInput::TouchUp(1, {150, 50});
    InjectInput::TouchCancel(0);
    RunFrames(1);
    EXPECT_EQ(TakeJournal(), "a:down b:down b:up b:click a:up ");
    // A cancelled touch ends with an up and no click, and the flag tells it from a real release.
    EXPECT_TRUE(button->last.canceled);
}

TEST_F(EventSystemTest, ADragTakesThePressOverAndCancelsTheClick) {
    const Ref<Draggable> list = PlaceControl<Draggable>("list", root, square);
    PlaceControl<Clickable>("row", list->transform(), square);

    PressAt({50, 50});
    // A move of about 7 pixels is still a click; the 20 pixels below are a drag.
    ReleaseAt({55, 55});
    EXPECT_EQ(TakeJournal(), "row:down row:up row:click ");

    PressAt({50, 50});
    PointAt({50, 70});
    // The row gets its up before the list begins, so it does not stay pressed while the list
    // scrolls.
    EXPECT_EQ(TakeJournal(), "row:down row:up list:begin list:drag ");
    // The finger presses the row and leaves, but the list already follows the mouse, so there is
    // no second begin.
    InjectInput::TouchDown(0, {10, 10});
    InjectInput::TouchUp(0, {500, 500});
    ReleaseAt({50, 50});
    EXPECT_EQ(TakeJournal(), "row:down row:up list:drag list:end ") << "a second pointer does not drag it too";
    EXPECT_EQ(list->last.pressPosition, Vector2(50, 50));
}

TEST_F(EventSystemTest, AnObjectThatHandlesItsOwnDragStaysPressed) {
    PlaceControl<Clickable>("stick", root, square)->sceneObject()->AddComponent<Draggable>();
    PressAt({50, 50});
    ReleaseAt({80, 50});
    // Here the up waits for the release, as press and drag belong to one object. The drag still
    // costs it the click.
    EXPECT_EQ(TakeJournal(), "stick:down stick:begin stick:drag stick:up stick:end ");
}

TEST_F(EventSystemTest, HoverFollowsTheHierarchyEvenUnderAStillMouse) {
    const Ref<Hoverable> panel = PlaceControl<Hoverable>("panel", root, square);
    const Ref<Hoverable> item = PlaceControl<Hoverable>("item", panel->transform(), {0, 0, 20, 20});
    RunFrames(2);
    EXPECT_EQ(TakeJournal(), "") << "no mouse has been seen";

    PointAt({10, 10});
    // Entering a child enters its ancestors too, from the inside out.
    EXPECT_EQ(TakeJournal(), "item:enter panel:enter ");
    // The mouse stays at (10, 10), so the exit must come from looking again each frame. The panel
    // is still under it and notes nothing.
    item->transform()->setLocalPosition({500, 0, 0});
    RunFrames(3);
    EXPECT_EQ(TakeJournal(), "item:exit ");

    const AllocationCounter allocations;
    // Frames in which nothing changes must not allocate.
    RunFrames(3);
    EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(EventSystemTest, TheSelectedObjectGetsReturnUntilAPressElsewhere) {
    const Ref<Focusable> a = PlaceControl<Focusable>("a", root, square);
    EventSystem::current()->setSelected(a->sceneObject());
    // The key is already down when PressKeys presses it, and a repeat is no new press, so one
    // submit follows.
    InjectInput::KeyDown(Key::Return);
    PressKeys({Key::Return});
    // Clicking the selected object itself neither deselects it nor selects it again.
    ClickAt({50, 50});
    EXPECT_EQ(TakeJournal(), "a:select a:submit ");

    ClickAt({500, 50});
    PressKeys({Key::Return});
    EXPECT_EQ(TakeJournal(), "a:deselect ");
}

TEST_F(EventSystemTest, HandlersMayThrowOrDestroyAnything) {
    const LogCapture log;
    const Ref<Clickable> first = PlaceControl<Clickable>("a", root, square);
    // Two handlers of one kind on the same object: both are called, even after the first has
    // thrown.
    const Ref<Clickable> second = first->sceneObject()->AddComponent<Clickable>();
    first->react = [](const std::string&) { throw Error("broken"); };
    second->react = [&](const std::string& word) {
        if (word == "up") DestroyImmediate(second->sceneObject());
    };
    ClickAt({50, 50});
    EXPECT_EQ(TakeJournal(), "a:down a:down a:up a:up ");
    // One exception for the down and one for the up. No click follows, as the object is gone by
    // then.
    EXPECT_EQ(log.messages(LogType::Exception).size(), 2u);

    // The event system is destroyed during its own down call, and must still deliver the up.
    PlaceControl<Clickable>("b", root, square)->react = [](const std::string&) {
        DestroyImmediate(EventSystem::current());
    };
    ClickAt({50, 50});
    EXPECT_EQ(TakeJournal(), "b:down b:up ") << "a press is matched by its release even so";
}

TEST_F(EventSystemTest, ASyntheticEventReachesOnlyTheRunningHandlersOfItsTarget) {
    const Ref<Clickable> parent = PlaceControl<Clickable>("parent", root, square);
    const Ref<SceneObject> child = PlainImage("child", parent->transform(), square)->sceneObject();
    PointerEvent event;
    event.pointerId = 77;
    // An event goes to its target alone and does not climb, so the parent notes no down.
    // FindHandler does the climbing in the next call.
    SendEvent(child, &IPressHandler::OnPointerDown, event);
    SendEvent(FindHandler<IDragHandler, IClickHandler>(child), &IPressHandler::OnPointerUp, event);
    parent->setEnabled(false);
    SendEvent(parent->sceneObject(), &IPressHandler::OnPointerDown, event);
    EXPECT_EQ(TakeJournal(), "parent:up ");
    EXPECT_EQ(parent->last.pointerId, 77);
}

}  // namespace
}  // namespace platform
