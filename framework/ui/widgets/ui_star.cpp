/*
 * Setters store a value and mark what it affects as stale, and Draw later pushes the stale values
 * into the star graphic found under the widget.
 */
#include "framework/ui/widgets/ui_star.h"

#include <utility>

namespace keln {

void UIStar_Dll::setActiveValue(int32_t value) {
    // The exchange yields the old value, so setting 3 over 3 invalidates nothing.
    if (std::exchange(_activeValue, value) != value) Invalidate(InvalidateType::Data);
}

void UIStar_Dll::setNumStars(int32_t value) {
    if (std::exchange(_numStars, value) != value) Invalidate(InvalidateType::Size);
}

void UIStar_Dll::setMaxColumn(int32_t value) {
    if (std::exchange(_maxColumn, value) != value) Invalidate(InvalidateType::Size);
}

void UIStar_Dll::SetValue(int32_t key, int32_t value) {
    setNumStars(value);
    setActiveValue(key);
}

int32_t UIStar_Dll::GetValue(int32_t /*key*/) const { return _numStars; }

void UIStar_Dll::Draw() {
    if (IsInvalidate(InvalidateType::Style)) {
        DrawStyle();
        _stars = GetComponentInChildren<PStar_Dll>();
        // The graphic just looked up may hold none of the stored values, so both marks are raised
        // for the steps below.
        Invalidate(InvalidateType::Size | InvalidateType::Data, false);
    }
    if (IsInvalidate(InvalidateType::Size) && _stars) {
        _stars->setMaxColumn(_maxColumn);
        _stars->setCountStar(_numStars);
    }
    if (IsInvalidate(InvalidateType::Data) && _stars) _stars->setCountActive(_activeValue);
}

}  // namespace keln
