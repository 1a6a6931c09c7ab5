/*
 * Stores the scaling settings and has the canvas on the same object fit itself again after each
 * setter.
 */
#include "platform/canvas/canvas_scaler.h"

#include "platform/canvas/canvas.h"

namespace platform {

void CanvasScaler::setScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    Apply();
}

void CanvasScaler::setScaleFactor(float factor) {
    scaleFactor_ = CheckedScale(factor, "scale factor", *this);
    Apply();
}

void CanvasScaler::setReferenceResolution(Vector2 resolution) {
    // Both values are checked before the assignment, so a bad height leaves the old width in place
    // too.
    referenceResolution_ = {CheckedScale(resolution.x, "reference width", *this),
                            CheckedScale(resolution.y, "reference height", *this)};
    Apply();
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    // A NaN fails the comparison and becomes 0.
    match_ = match > 0 ? Clamp01(match) : 0;
    Apply();
}

void CanvasScaler::setReferencePixelsPerUnit(float pixels) {
    referencePixelsPerUnit_ = CheckedScale(pixels, "reference pixels per unit", *this);
    Apply();
}

// For a reference of 800 by 600 and a screen of 1600 by 600, a match of 0 gives 2, 1 gives 1, and
// 0.5 gives about 1.41.
float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (scaleMode_ != ScaleMode::ScaleWithScreenSize) return scaleFactor_;
    // Written as powers so that each end gives its own ratio exactly.
    return std::pow(screenSize.x / referenceResolution_.x, 1 - match_) *
           std::pow(screenSize.y / referenceResolution_.y, match_);
}

void CanvasScaler::Apply() {
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) canvas->Fit();
}

}  // namespace platform
