#pragma once

#include <span>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/math/vector.h"

namespace keln {

// Hit shapes in the ground plane: of a 3D point only x and z count. Headings are degrees from +z toward +x. Plain
// values; any thread.

struct ShapeCircle {
    Vector3 position;
    float radius = 0;
};

/// A slice of a circle about the heading `orient`, `angle` degrees wide in all.
struct ShapeSector {
    Vector3 position;
    float orient = 0;
    float angle = 0;
    float radius = 0;
};

/// A strip `thickness` wide from `position`, `length` along `forward` (of any length).
struct ShapeSegment {
    Vector3 position;
    Vector3 forward;
    float thickness = 0;
    float length = 0;

    /// `position` when `forward` has no direction.
    Vector3 end() const;
    /// Writes the strip's corners: right start, right end, left end, left start. Throws `ArgumentError` when there
    /// is room for fewer than four.
    void Fill(std::span<Vector3> vertics) const;
    /// Whether its centre line comes within half the thickness of the ground-plane segment a–b.
    bool HitSegment(Vector2 a, Vector2 b) const;
    std::string ToString() const;
};

/// A wall `width` wide, `distance` in front of its owner at `position`, facing the heading `orient`. It stops what
/// reaches it from in front: from its line or the side it faces.
struct ShapeShield {
    float width = 0;
    float distance = 0;
    float orient = 0;
    Vector3 position;

    /// The wall's right and left ends, as (x, z).
    Vector2 rightEnd() const;
    Vector2 leftEnd() const;

    bool Hit(const ShapeCircle& circle) const;
    /// Where the circle of the sector crosses the wall itself, the sector must take in one of those points or the
    /// middle between them.
    bool Hit(const ShapeSector& sector) const;
    /// Only a segment that flies against the facing can hit.
    bool Hit(const ShapeSegment& segment) const;
    std::string ToString() const;
};

}  // namespace keln
