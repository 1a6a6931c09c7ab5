#pragma once

#include "platform/canvas/graphic.h"

namespace platform {

/// Draws four copies of the graphic on its object behind it, in one colour, shifted towards the four diagonals. A mesh
/// too large for five of it is drawn without them. Main thread only.
class Outline : public UiBehaviour, public IMeshModifier {
public:
    /// Its alpha is multiplied by that of each vertex, so that the outline fades with the graphic.
    Color effectColor() const { return color_; }
    void setEffectColor(Color color);
    Vector2 effectDistance() const { return distance_; }
    void setEffectDistance(Vector2 distance);

    void ModifyMesh(VertexStream& stream) override;

protected:
    void OnEnable() override { MarkGraphic(); }
    void OnDisable() override { MarkGraphic(); }

private:
    void MarkGraphic();

    Color color_{0, 0, 0, 0.5f};
    Vector2 distance_{1, -1};
};

}  // namespace platform
