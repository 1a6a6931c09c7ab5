/*
 * Checks how a slider widget keeps its settings while no style is drawn, pushes them into the
 * inner slider when a frame draws the style, and takes values back when that slider moves. The
 * fixture supplies the style template and records each reported value with its name, so the tests
 * can compare the exact sequence of moves. A test sets the widget up while it is inactive,
 * activates it and calls Frame; before that frame there is no inner slider.
 */
#include "framework/ui/widgets/ui_slider.h"

#include "platform/core/error.h"
#include "tests/framework/ui/core/widget_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Slider final : public UISlider_Dll {};

class SliderWidget : public WidgetTest {
protected:
    SliderWidget() {
        RectTransform::Require(*style);
        style->AddComponent<platform::Slider>();
    }

    /// A widget on an inactive object, so that a test can set it up before it is first enabled and drawn.
    Ref<Slider> MakeSlider() {
        const Ref<RectTransform> node = RectTransform::Create("volume", root);
        node->sceneObject()->SetActive(false);
        const Ref<Slider> slider = node->sceneObject()->AddComponent<Slider>();
        slider->prefab = style;
        // Attached before the first draw, so that moves caused by pushing the settings are
        // recorded too.
        slider->AddListener(UISlider_Dll::Listener([this](std::string name, float value) {
            events.push_back(value);
            names.push_back(std::move(name));
        }));
        return slider;
    }

    Ref<platform::Slider> templateSlider() const { return style->GetComponent<platform::Slider>(); }

    Ref<SceneObject> style = SceneObject::CreateTemplate("SliderStyle");
    std::vector<float> events;
    std::vector<std::string> names;
};

TEST_F(SliderWidget, TheFirstStyleDrawPushesTheSettingsStoredBeforeIt) {
    const Ref<Slider> slider = MakeSlider();
    // These setters only store their values, as there is no inner slider yet.
    slider->setDirection(SliderDirection::TopToBottom);
    slider->setMaxValue(10);
    slider->setMinValue(2);
    slider->setValue(4);
    slider->sceneObject()->SetActive(true);
    EXPECT_FALSE(slider->slider()) << "no style drawn yet";
    Frame();

    const Ref<platform::Slider> inner = slider->slider();
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->transform()->IsChildOf(slider->transform()));
    EXPECT_EQ(inner->direction(), SliderDirection::TopToBottom);
    EXPECT_EQ(inner->minValue(), 2);
    EXPECT_EQ(inner->maxValue(), 10);
    EXPECT_EQ(inner->value(), 4);
    // The template's value 0 was first clamped to 2, then the stored 4 was pushed.
    EXPECT_THAT(events, ElementsAre(2, 4));
    EXPECT_THAT(names, ElementsAre("volume", "volume"));
    EXPECT_EQ(slider->GetValue(), 4);
}

TEST_F(SliderWidget, TheStoredValueIsPushedEvenWhenTheRangeMovedTheSliderFirst) {
    templateSlider()->setValue(0.7f);
    const Ref<Slider> slider = MakeSlider();
    slider->setWholeNumbers(true);
    // A reported move overwrites the stored value. The 0.3 therefore has to be kept aside while
    // the other settings are pushed, or the reported 1 would replace it and be pushed instead.
    slider->SetValue(0.3f);
    slider->sceneObject()->SetActive(true);
    Frame();
    // Whole numbers round the template's 0.7 to 1, which is reported; the stored 0.3 then rounds to 0.
    EXPECT_THAT(events, ElementsAre(1, 0));
    EXPECT_EQ(slider->slider()->value(), 0);
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(SliderWidget, AValueComesBackClampedOnlyWhenTheSliderMoves) {
    const Ref<Slider> slider = MakeSlider();
    slider->sceneObject()->SetActive(true);
    Frame();
    events.clear();

    // In the initial range 0 to 1 the inner slider moves from 0 to 1 and reports it, and that
    // report replaces the stored 5.
    slider->SetValue(5);
    EXPECT_THAT(events, ElementsAre(1));
    EXPECT_EQ(slider->GetValue(), 1);

    slider->SetValue(5);
    EXPECT_THAT(events, ElementsAre(1)) << "the slider already stood at 1";
    // Nothing moved, so nothing was reported and the 5 stays as it was given.
    EXPECT_EQ(slider->GetValue(), 5);

    // The maximum goes first: the other order would clamp 1 into an empty range 5..1.
    slider->SetRange(5, 10);
    // Raising the maximum to 10 leaves the slider at 1; raising the minimum to 5 then moves it to
    // 5, the one new event.
    EXPECT_THAT(events, ElementsAre(1, 5));
    float min = 0;
    float max = 0;
    slider->GetRange(min, max);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 10);

    slider->slider()->setValue(7);  // as a drag would
    EXPECT_EQ(slider->GetValue(), 7);
}

TEST_F(SliderWidget, DisablingLetsGoOfTheInnerSlider) {
    const Ref<Slider> slider = MakeSlider();
    slider->sceneObject()->SetActive(true);
    Frame();
    // Held here because the widget drops its own reference when disabled; the old slider can then
    // still be moved to show that nobody listens.
    const Ref<platform::Slider> inner = slider->slider();
    slider->setEnabled(false);
    EXPECT_FALSE(slider->slider());
    events.clear();
    inner->setValue(0.5f);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(slider->GetValue(), 0);

    slider->setEnabled(true);
    // Enabling alone draws nothing: the inner slider is there again after the next frame.
    Frame();
    EXPECT_TRUE(slider->slider());
}

TEST_F(SliderWidget, ADirectionOutOfRangeIsRefused) {
    const Ref<Slider> slider = MakeSlider();
    EXPECT_THROW(slider->setDirection(static_cast<SliderDirection>(4)), OutOfRangeError);
    // The refused value is not stored, so the direction is still the initial one.
    EXPECT_EQ(slider->direction(), SliderDirection::LeftToRight);
}

}  // namespace
}  // namespace keln
