#pragma once

#include "framework/ui/core/ui_core.h"
#include "platform/controls/slider.h"

namespace keln {

/// A slider widget whose look is its style template, which holds one of the engine's sliders. The widget keeps the
/// value, the range, the direction and the whole-number setting, pushes them into that inner slider whenever it finds
/// one, and raises its change event with its name and the slider's value whenever the slider reports a change. A value
/// set by script code comes back through the slider, clamped and rounded. Abstract: scenes place a subclass. Main
/// thread only.
class UISlider_Dll : public UICore, public IRangeField<float>, public IValueField<float>, public IUIChangable<float> {
public:
    using Listener = Delegate<void(std::string, float)>;

    /// Out of 0..3 is an `OutOfRangeError`, and nothing changes.
    SliderDirection direction() const { return _direction; }
    void setDirection(SliderDirection direction);
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool whole);
    float minValue() const { return _minValue; }
    void setMinValue(float value);
    float maxValue() const { return _maxValue; }
    void setMaxValue(float value);
    /// Stored and pushed into the slider without comparing.
    float value() const { return _value; }
    void setValue(float value) { SetValue(value); }

    /// The engine slider of the style instance, or none.
    Ref<Slider> slider() const { return _slider; }

    /// Both stored without comparing; the slider gets the maximum first.
    void SetRange(float min, float max) override;
    void GetRange(float& min, float& max) const override;
    void SetValue(float value) override;
    float GetValue() const override { return _value; }

    void AddListener(const Listener& action) override { _events.AddListener(action); }
    void RemoveListener(const Listener& action) override { _events.RemoveListener(action); }
    void RemoveAllListeners() override { _events.RemoveAllListeners(); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(_events, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(_events, function); }

protected:
    UISlider_Dll() = default;

    void OnDisable() override;
    void OnDestroy() override;
    void Draw() override;
    void DrawStyle() override;

private:
    friend struct UiWidgetRegistration;

    /// On a change (exact), stores the setting and pushes it into the slider when there is one.
    template <class T>
    void Store(T& field, T value, void (Slider::*push)(T));
    /// Moves the widget's subscription from the old slider to this one.
    void SetSlider(Ref<Slider> slider);
    void OnSliderChanged(float value);

    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<Slider> _slider;
    bool _wholeNumbers = false;
    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    SimpleEvent<std::string, float> _events;
};

}  // namespace keln
