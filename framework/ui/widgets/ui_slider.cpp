/*
 * Keeps a slider's settings in the component's own fields and mirrors them to a child `Slider`.
 * Setters store first and push only while a slider is held; `DrawStyle` finds the child and pushes
 * all that was stored. In return, `OnSliderChanged` takes the slider's reports into `_value` and
 * passes them on to the listeners.
 */
#include "framework/ui/widgets/ui_slider.h"

#include <fmt/format.h>

#include "platform/core/error.h"

namespace keln {

void UISlider_Dll::setDirection(SliderDirection direction) {
    const auto raw = static_cast<int32_t>(direction);
    if (raw < 0 || raw > 3) throw OutOfRangeError(fmt::format("{} is no slider direction", raw));
    Store(_direction, direction, &Slider::setDirection);
}

void UISlider_Dll::setWholeNumbers(bool whole) { Store(_wholeNumbers, whole, &Slider::setWholeNumbers); }
void UISlider_Dll::setMinValue(float value) { Store(_minValue, value, &Slider::setMinValue); }
void UISlider_Dll::setMaxValue(float value) { Store(_maxValue, value, &Slider::setMaxValue); }

template <class T>
void UISlider_Dll::Store(T& field, T value, void (Slider::*push)(T)) {
    if (field == value) return;
    field = value;
    if (_slider) (_slider.get()->*push)(value);
}

void UISlider_Dll::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    if (!_slider) return;
    // The maximum goes first, so raising 0 to 1 up to 5 to 10 passes through 0 to 10, not 5 to 1.
    _slider->setMaxValue(max);
    _slider->setMinValue(min);
}

void UISlider_Dll::GetRange(float& min, float& max) const {
    min = _minValue;
    max = _maxValue;
}

void UISlider_Dll::SetValue(float value) {
    _value = value;
    if (_slider) _slider->setValue(value);
}

void UISlider_Dll::Draw() {
    if (IsInvalidate(InvalidateType::Style)) DrawStyle();
}

void UISlider_Dll::DrawStyle() {
    UICore::DrawStyle();
    SetSlider(GetComponentInChildren<Slider>());
    if (!_slider) return;
    // Each setting below brings the slider's value into line, and the report of that lands in `_value`: the value to
    // push is the one stored before any of them.
    const float value = _value;
    _slider->setDirection(_direction);
    _slider->setWholeNumbers(_wholeNumbers);
    _slider->setMaxValue(_maxValue);
    _slider->setMinValue(_minValue);
    _slider->setValue(value);
}

void UISlider_Dll::SetSlider(Ref<Slider> slider) {
    const Delegate<void(float)> listener(this, &UISlider_Dll::OnSliderChanged);
    // Removal relies on a delegate rebuilt from the same object and method matching the one added.
    // Removing before adding keeps a single listener when the same slider is set again.
    if (_slider) _slider->onValueChanged.RemoveListener(listener);
    _slider = slider;
    if (_slider) _slider->onValueChanged.AddListener(listener);
}

void UISlider_Dll::OnSliderChanged(float value) {
    _value = value;
    _events.Invoke(name(), value);
}

void UISlider_Dll::OnDisable() {
    // Until `DrawStyle` finds the slider again, setters only store.
    SetSlider({});
    UICore::OnDisable();
}

void UISlider_Dll::OnDestroy() {
    SetSlider({});
    _events.RemoveAllListeners();
    UICore::OnDestroy();
}

}  // namespace keln
