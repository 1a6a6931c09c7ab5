#pragma once

#include "platform/canvas/ui_behaviour.h"

namespace platform {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

/// Decides the scale factor and the reference pixels per unit of the root canvas on its object, at once and whenever
/// the screen changes. Disabled, it leaves the last values. Main thread only.
///
/// A scale, resolution or pixel count that is not positive and finite is refused with `OutOfRangeError`.
class CanvasScaler final : public UiBehaviour {
public:
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode);

    /// For `ConstantPixelSize`.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);

    /// For `ScaleWithScreenSize`: the screen on which a unit is a pixel.
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vector2 resolution);
    /// At 0 the canvas is as wide as the reference and at 1 as high; between them the scales are blended
    /// geometrically. Kept within [0, 1].
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);

    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void setReferencePixelsPerUnit(float pixels);

    float ScaleFor(Vector2 screenSize) const;

protected:
    void OnEnable() override { Apply(); }

private:
    void Apply();

    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    float match_ = 0;
    float referencePixelsPerUnit_ = 100;
};

}  // namespace platform
