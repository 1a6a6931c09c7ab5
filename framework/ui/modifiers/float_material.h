#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// Puts a material of the shader "UI/FloatLight", a band of light running across, on the graphic of its object, filled
/// from its fields. The material is made again when the component is enabled and when `floatColor` changes, and the
/// one made before is destroyed then, as the last one is with the component; a change of the other fields shows at the
/// next of those. Abstract: scenes place a subclass. Main thread only.
class PFloatMaterial_Dll : public UiBehaviour {
public:
    float lenghtlitAndLar = 0.005f;
    float speed = 5;
    float power = 1;
    float largeWidth = 0.0035f;
    float littleWidth = 0.0002f;
    float widthRate = 0;
    float xOffset = 0;
    float heightRate = 0;
    float yOffset = 0;

    Color floatColor() const { return _floatColor; }
    /// Rebuilds unless the colour lies within a squared distance of 1e-10 of the current one.
    void setFloatColor(Color color);
    /// The one it made last.
    Ref<Material> material() const { return _made; }

protected:
    PFloatMaterial_Dll() = default;

    void OnEnable() override;
    void OnDestroy() override;

private:
    friend struct UiModifierRegistration;

    void Rebuild();

    Ref<MaskableGraphic> _image;
    Color _floatColor{0, 0, 0, 0};
    Ref<Material> _made;
};

}  // namespace keln
