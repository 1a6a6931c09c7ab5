/*
 * Places real buttons, toggles and sliders on a canvas, drives them with simulated pointer and key
 * input, and checks their state, look and reports. The fixture starts the platform and builds the
 * canvas before each test, because its helpers parent every control to that root. Input goes in by
 * canvas position, so the rectangles given to the helpers decide which control a press reaches.
 * Events act on the control's state, which in turn shows as a sprite, tint, fill or listener call
 * that the test reads back.
 */
#include <gtest/gtest.h>

#include "platform/canvas/canvas_group.h"
#include "platform/controls/button.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/graphics/sprite.h"
#include "platform/scene/instantiate.h"
#include "tests/platform/input/released_input.h"
#include "tests/support/interactive_canvas.h"

namespace platform {
namespace {

using namespace support;

class SelectableTest : public testing::Test {
protected:
    void SetUp() override {
        StartDrivenPlatform();
        input_test::ReleaseInput();
        root = InteractiveCanvas();
    }

    Ref<Button> CountingButton() {
        // The button covers 0 to 100 on both axes, so {50, 50} in the tests lies on it and {500,
        // 50} lies off it.
        const Ref<Button> button = PlaceControl<Button>("Button", root, {0, 0, 100, 100});
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }

    /// Its track runs from 100 to 300 on both axes.
    Ref<Slider> SliderWithParts() {
        const Ref<Slider> slider = PlaceControl<Slider>("Slider", root, {100, 100, 200, 200});
        slider->setFill(PlainImage("Fill", slider->transform(), {}));
        slider->setHandle(PlainImage("Handle", slider->transform(), {}));
        // Centred on its anchor and 20 wide, the handle covers 190 to 210 while the value is 0.5.
        // The off-centre test relies on that width.
        slider->handle()->setAnchoredPosition({});
        slider->handle()->setSizeDelta({20, 20});
        return slider;
    }

    Ref<RectTransform> root;
    int clicks = 0;
};

TEST_F(SelectableTest, AButtonAnswersTheLeftButtonAndReturnWhileInteractable) {
    const Ref<Button> button = CountingButton();
    // A right click neither clicks the button nor selects it, so the Return that follows has no
    // button to act on.
    ClickAt({50, 50}, PointerButton::Right);
    PressKeys({Key::Return});
    EXPECT_EQ(clicks, 0);
    // The tap is the first click and also selects the button, which is what lets the keypad's
    // Enter give the second.
    TapAt({50, 50});
    PressKeys({Key::KeypadEnter});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->state(), ControlState::Pressed);
    // A key has no release to wait for, so the pressed look has to end by itself after some
    // frames.
    RunFrames(20);
    EXPECT_EQ(button->state(), ControlState::Normal);

    // Interactability is lost between press and release: the release must not count as a click,
    // and Return is refused too. Afterwards the button's own flag is on again, yet the group on
    // the root still disables it, since both have to agree.
    PressAt({50, 50});
    button->setInteractable(false);
    ReleaseAt({50, 50});
    PressKeys({Key::Return});
    button->setInteractable(true);
    root->sceneObject()->AddComponent<CanvasGroup>()->setInteractable(false);
    EXPECT_EQ(button->state(), ControlState::Disabled);
    ClickAt({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(SelectableTest, SpritesFollowTheState) {
    // Each call creates a separate sprite, so a comparison tells exactly which state's sprite is
    // shown.
    const auto sprite = [] { return Create<Sprite>(PixelTexture::White()); };
    const StateSprites sprites{sprite(), sprite(), sprite()};
    const Ref<Button> button = CountingButton();
    const Ref<Image> image = button->GetComponent<Image>();
    image->setSprite(sprite());
    button->setTransition(Transition::SpriteSwap);
    button->setSprites(sprites);

    PointAt({50, 50});
    EXPECT_EQ(image->overrideSprite(), sprites.highlighted);
    PressAt({50, 50});
    EXPECT_EQ(image->overrideSprite(), sprites.pressed);
    // Held but dragged off, the button shows its own sprite. Coming back brings the pressed sprite
    // without a second press, so the press has to be remembered while the pointer is away.
    PointAt({500, 50});
    EXPECT_EQ(image->overrideSprite(), image->sprite());
    PointAt({50, 50});
    EXPECT_EQ(image->overrideSprite(), sprites.pressed);
    button->setInteractable(false);
    EXPECT_EQ(image->overrideSprite(), sprites.disabled);
    // Disabling the component, unlike making it non-interactable, takes the override away
    // altogether.
    button->setEnabled(false);
    EXPECT_EQ(image->overrideSprite(), image->sprite());
}

TEST_F(SelectableTest, TheTintFadesAndIsNotLeftBehindByDeactivation) {
    const Ref<Button> button = CountingButton();
    const Ref<CanvasRenderer> renderer = button->targetGraphic()->canvasRenderer();
    PressAt({50, 50});
    // After two frames the red part lies strictly between white's 1 and the pressed tint, which
    // proves a fade rather than a jump. Ten frames later the tint must match exactly, not just
    // come close.
    RunFrames(2);
    EXPECT_LT(renderer->stateTint.r, 1);
    EXPECT_GT(renderer->stateTint.r, button->tints().pressed.r);
    RunFrames(10);
    EXPECT_EQ(renderer->stateTint, button->tints().pressed);

    // Deactivation has to drop both the selection and the press. The pointer is released elsewhere
    // while the button is inactive, so no later event would clear a tint left behind.
    button->sceneObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::current()->selected());
    ReleaseAt({500, 50});
    button->sceneObject()->SetActive(true);
    EXPECT_EQ(renderer->stateTint, Color::kWhite);
}

TEST_F(SelectableTest, AToggleFlipsFromAnyOfItsGraphicsAndReportsOnlyChanges) {
    // The toggle's own object gets no graphic. Its children are what the pointer hits, and the
    // click has to travel up from them.
    const Ref<Toggle> toggle = RectTransform::Create("Toggle", root)->sceneObject()->AddComponent<Toggle>();
    toggle->transform().As<RectTransform>()->StretchToParent();
    PlainImage("Label", toggle->transform(), {20, 0, 100, 20});
    toggle->setCheckMark(PlainImage("Check", toggle->transform(), {0, 0, 10, 10})->GetComponent<Graphic>());
    std::vector<bool> reports;
    toggle->onValueChanged.AddListener([&](bool on) { reports.push_back(on); });
    EXPECT_FALSE(toggle->checkMark()->enabled());

    // This point is on the label, away from the 10 by 10 check mark.
    ClickAt({50, 10});
    EXPECT_TRUE(toggle->checkMark()->enabled());
    // The click has already switched the toggle on, so this call changes nothing and must stay
    // silent. The next one gives the second report.
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_EQ(reports, (std::vector{true, false}));
}

TEST_F(SelectableTest, ASliderClampsRoundsAndReportsOnlyChanges) {
    const Ref<Slider> slider = SliderWithParts();
    std::vector<float> reports;
    slider->onValueChanged.AddListener([&](float value) { reports.push_back(value); });
    // In order: 5 is clamped to the initial maximum and reports 1; 7 clamps to 1 again and NaN is
    // ignored, both silently; a maximum of 10 leaves 1 as it is; 2.5 is reported; whole numbers
    // round it to the even 2; a minimum of 4 lifts it to 4.
    slider->setValue(5);
    slider->setValue(7);
    slider->setValue(NAN);
    slider->setMaxValue(10);
    slider->setValue(2.5f);
    slider->setWholeNumbers(true);
    slider->setMinValue(4);
    EXPECT_EQ(reports, (std::vector<float>{1, 2.5f, 2, 4}));
}

TEST_F(SelectableTest, ASliderFollowsThePointerInEachDirection) {
    const Ref<Slider> slider = SliderWithParts();
    // The click at {150, 225} is (150 - 100) / 200 = 0.25 along x and (225 - 100) / 200 = 0.625
    // along y. Reversed directions give 1 - 0.25 = 0.75 and 1 - 0.625 = 0.375, and their fill
    // grows from the far end. These fractions are exact in binary, so plain equality works.
    const struct {
        SliderDirection direction;
        float value;
        Vector2 fillMin, fillMax;
    } cases[] = {
        {SliderDirection::LeftToRight, 0.25f, {0, 0}, {0.25f, 1}},
        {SliderDirection::RightToLeft, 0.75f, {0.25f, 0}, {1, 1}},
        {SliderDirection::BottomToTop, 0.625f, {0, 0}, {1, 0.625f}},
        {SliderDirection::TopToBottom, 0.375f, {0, 0.625f}, {1, 1}},
    };
    for (const auto& expected : cases) {
        slider->setDirection(expected.direction);
        // Zero puts the handle at an end of the track, clear of the click, and makes sure that the
        // value read below comes from this click.
        slider->setValue(0);
        ClickAt({150, 225});
        EXPECT_EQ(slider->value(), expected.value);
        EXPECT_EQ(slider->fill()->anchorMin(), expected.fillMin);
        EXPECT_EQ(slider->fill()->anchorMax(), expected.fillMax);
    }
}

TEST_F(SelectableTest, ASliderHandleDoesNotJumpWhenTakenOffCentre) {
    const Ref<Slider> slider = SliderWithParts();
    slider->setValue(0.5f);
    // At 0.5 the handle's centre is at 200, so this grabs it 8 to the right. The offset is kept:
    // moving to 210 puts the centre at 202, and (202 - 100) / 200 = 0.51.
    PressAt({208, 200});
    EXPECT_EQ(slider->value(), 0.5f);
    PointAt({210, 200});
    EXPECT_FLOAT_EQ(slider->value(), 0.51f);
    // Far outside the slider the drag goes on: the value stops at the maximum and the state stays
    // pressed until a release.
    PointAt({900, 0});
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slider->state(), ControlState::Pressed);
}

TEST_F(SelectableTest, ACopyKeepsTheSettingsAndItsOwnPartsButNoListeners) {
    const Ref<Slider> slider = SliderWithParts();
    // The maximum goes first, because the initial one lies below the new minimum of 10.
    slider->setMaxValue(50);
    slider->setMinValue(10);
    slider->setValue(40);
    slider->setTints({.pressed = Color::kBlack});
    slider->onValueChanged.AddListener([this](float) { ++clicks; });

    const Ref<Slider> copy = Instantiate(slider, root);
    EXPECT_EQ(copy->value(), 40);
    EXPECT_EQ(copy->tints().pressed, Color::kBlack);
    // References inside the copied object must lead to the copy's own parts, not back to the
    // original's.
    EXPECT_EQ(copy->targetGraphic()->sceneObject(), copy->sceneObject());
    copy->setValue(20);
    // In a range of 10 to 50, 20 sits at 10 / 40 = 0.25, while the original's 40 stays at 30 / 40
    // = 0.75.
    EXPECT_EQ(copy->fill()->anchorMax().x, 0.25f);
    EXPECT_EQ(slider->fill()->anchorMax().x, 0.75f);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace platform
