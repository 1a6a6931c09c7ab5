#pragma once

#include "framework/ui/core/ui_core.h"
#include "framework/ui/images/star_image.h"

namespace keln {

/// A star rating whose look is its style template, which holds a `PStar_Dll`: the widget keeps the number of stars,
/// the most in one row and the number of active ones, and hands them to that graphic when it draws. Abstract: scenes
/// place a subclass. Main thread only.
class UIStar_Dll : public UICore, public IValueField<int32_t>, public IValueField<int32_t, int32_t> {
public:
    int32_t activeValue() const { return _activeValue; }
    void setActiveValue(int32_t value);
    int32_t numStars() const { return _numStars; }
    void setNumStars(int32_t value);
    int32_t maxColumn() const { return _maxColumn; }
    void setMaxColumn(int32_t value);

    /// The star graphic of the style instance, or none.
    Ref<PStar_Dll> stars() const { return _stars; }

    void SetValue(int32_t value) override { setActiveValue(value); }
    int32_t GetValue() const override { return _activeValue; }
    /// The number of stars first, then the active ones.
    void SetValue(int32_t key, int32_t value) override;
    /// The number of stars, whatever the key.
    int32_t GetValue(int32_t key) const override;

protected:
    UIStar_Dll() = default;

    void Draw() override;

private:
    friend struct UiWidgetRegistration;

    int32_t _activeValue = 0;
    int32_t _numStars = 10;
    int32_t _maxColumn = 10;
    Ref<PStar_Dll> _stars;
};

}  // namespace keln
