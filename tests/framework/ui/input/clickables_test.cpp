#include "framework/ui/input/clickables.h"

#include <gmock/gmock.h>

#include "framework/ui/core/ui_manager.h"
#include "framework/ui/register_types.h"
#include "platform/canvas/canvas_group.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/interactive_canvas.h"
#include "tests/support/silent_clip.h"

namespace keln {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

class Clickables : public testing::Test, protected CleanScreen {
protected:
    Clickables() {
        StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("screen");
        root = InteractiveCanvas();
    }

    /// Over (0, 0) to (100, 100), with a sound and its clicks recorded.
    Ref<PClickable_Dll> Clicker() {
        const Ref<PClickable_Dll> clicker = PlaceControl<PClickable_Dll::Runtime>("ok", root, {0, 0, 100, 100});
        clicker->sound = SceneObject::Create("click sound")->AddComponent<AudioSource>();
        clicker->sound->clip = SilentClip();
        clicker->AddListener(PClickable_Dll::Listener([this](std::string name) { events.push_back(name); }));
        return clicker;
    }

    Ref<PPressable_Dll> Presser() {
        const Ref<PPressable_Dll> presser = PlaceControl<PPressable_Dll::Runtime>("hold", root, {0, 0, 100, 100});
        presser->AddListener(PPressable_Dll::Listener(
            [this](std::string name, bool down) { events.push_back(name + (down ? " down" : " up")); }));
        return presser;
    }

    Ref<RectTransform> root;
    std::vector<std::string> events;
};

TEST_F(Clickables, ALeftClickFiresAndSoundsWhileARightClickDoesNeither) {
    const Ref<PClickable_Dll> clicker = Clicker();
    ClickAt({50, 50}, PointerButton::Right);
    EXPECT_FALSE(clicker->sound->isPlaying());
    EXPECT_THAT(events, IsEmpty());

    ClickAt({50, 50});
    EXPECT_TRUE(clicker->sound->isPlaying());
    EXPECT_THAT(events, ElementsAre("ok"));
}

TEST_F(Clickables, ANonInteractableClickableSoundsButDoesNotFire) {
    for (const bool byGroup : {false, true}) {
        const Ref<PClickable_Dll> clicker = Clicker();
        if (byGroup) {
            clicker->sceneObject()->AddComponent<CanvasGroup>()->setInteractable(false);
        } else {
            clicker->setInteractable(false);
        }
        PressAt({50, 50});
        EXPECT_TRUE(clicker->sound->isPlaying());
        ReleaseAt({50, 50});
        clicker->OnSubmit(*std::make_unique<PointerEvent>());
        EXPECT_THAT(events, IsEmpty());
        DestroyImmediate(clicker->sceneObject());
    }
}

TEST_F(Clickables, ManualInvokeFiresEvenWhenDisabledAndSubmitShowsThePress) {
    const Ref<PClickable_Dll> clicker = Clicker();
    clicker->setEnabled(false);
    clicker->ManualInvoke();
    EXPECT_THAT(events, ElementsAre("ok"));

    clicker->setEnabled(true);
    PointerEvent submit;
    clicker->OnSubmit(submit);
    EXPECT_THAT(events, ElementsAre("ok", "ok"));
    EXPECT_EQ(clicker->state(), ControlState::Pressed);
}

TEST_F(Clickables, AListenerThatDestroysItsClickableEndsTheSubmitQuietly) {
    const Ref<PClickable_Dll> clicker = Clicker();
    clicker->AddListener(PClickable_Dll::Listener([&](std::string) { DestroyImmediate(clicker->sceneObject()); }));
    PointerEvent submit;
    clicker->OnSubmit(submit);
    EXPECT_FALSE(clicker);
    EXPECT_THAT(events, ElementsAre("ok"));
}

TEST_F(Clickables, APressableReportsDownAndUpWhetherInteractableOrNot) {
    const Ref<PPressable_Dll> presser = Presser();
    presser->setInteractable(false);
    PressAt({50, 50});
    EXPECT_EQ(presser->state(), ControlState::Pressed);
    ReleaseAt({50, 50});
    EXPECT_EQ(presser->state(), ControlState::Normal);
    ClickAt({50, 50}, PointerButton::Right);
    presser->ManualInvoke(true);
    EXPECT_THAT(events, ElementsAre("hold down", "hold up", "hold down"));

    presser->setEnabled(false);
    SendEvent(presser->sceneObject(), &IPressHandler::OnPointerDown, *std::make_unique<PointerEvent>());
    presser->ManualInvoke(false);
    EXPECT_THAT(events, ElementsAre("hold down", "hold up", "hold down", "hold up"));
}

TEST_F(Clickables, DestroyingAControlDropsItsListeners) {
    const Ref<PClickable_Dll> clicker = Clicker();
    int late = 0;
    clicker->AddListener(PClickable_Dll::Listener([&](std::string) { ++late; }));
    PClickable_Dll* const raw = clicker.get();  // good until the end of the frame
    DestroyImmediate(clicker->sceneObject());
    raw->ManualInvoke();
    EXPECT_EQ(late, 0);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(Clickables, ATouchableRectCatchesPointersAndDrawsNothing) {
    class Area final : public PTouchableRect_Dll {};
    const Ref<RectTransform> rect = RectTransform::Create("area", root);
    rect->PlaceFromEdge(RectEdge::Left, 0, 100);
    rect->PlaceFromEdge(RectEdge::Bottom, 0, 100);
    const Ref<Area> area = rect->sceneObject()->AddComponent<Area>();
    const Ref<PClickable_Dll> clicker = rect->sceneObject()->AddComponent<PClickable_Dll::Runtime>();
    clicker->AddListener(PClickable_Dll::Listener([this](std::string name) { events.push_back(name); }));
    ClickAt({50, 50});
    EXPECT_THAT(events, ElementsAre("area"));
    EXPECT_EQ(area->canvasRenderer()->mesh().vertexCount(), 0);
}

}  // namespace
}  // namespace keln
