#pragma once

#include <array>

#include "framework/ui/images/image_core.h"

namespace keln {

/// A band of the sprite, `length` long and `thickness` wide, that slides round the border of its rectangle at `speed`
/// units a second of game time and bends round the corners. It is rebuilt every frame. Abstract: scenes place a
/// subclass. Main thread only.
class UIGhostTail_Dll : public ImageCore {
public:
    /// The corner orders for a positive and a negative speed: lower left, upper left, upper right, lower right.
    static constexpr std::array<int32_t, 4> forwards{0, 1, 2, 3};
    static constexpr std::array<int32_t, 4> backward{3, 2, 1, 0};
    /// The most corners that one band turns.
    static constexpr int32_t kMaxTurns = 100;

    float speed = 100;
    float length = 40;
    float thickness = 20;

protected:
    UIGhostTail_Dll() = default;

    /// Nothing without a sprite, or round a rectangle with no perimeter.
    void FillMesh(VertexStream& stream) override;

private:
    void OnLateUpdate() override { SetVerticesDirty(); }

    /// The start point and the edge it lies on, `along` units round from entry 0.
    std::pair<Vector2, int32_t> StartPoint(float along) const;

    std::array<Vector2, 4> _corners{};
    float _perimeter = 0;
};

}  // namespace keln
