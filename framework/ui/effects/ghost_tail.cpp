/*
 * Builds the mesh of a band that travels along a rectangle's border. Each rebuild works out the
 * start point afresh from the game time, so no position carries over between frames. FillMesh
 * stores the corners in travel order, StartPoint turns a distance along them into a point and an
 * edge, and the loop lays a vertex pair at each corner until the length is used up. StartPoint
 * reads the stored corners, so they must be filled first.
 */
#include "framework/ui/effects/ghost_tail.h"

#include <cmath>

#include "platform/device/frame_time.h"

namespace keln {
namespace {

constexpr float kTiny = 0.00001f;

Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

/// Zero for a vector of `kTiny` or less.
Vector2 UnitOrZero(Vector2 v) {
    const float length = v.magnitude();
    return length > kTiny ? v / length : Vector2();
}

/// NaN gives 0.
float Clamp01(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

}  // namespace

// With corners (0, 0), (0, 50), (100, 50), (100, 0) and 80 units along, the first edge takes 50,
// the other 30 fall on the second, and the result is (30, 50) with edge 1.
std::pair<Vector2, int32_t> UIGhostTail_Dll::StartPoint(float along) const {
    // Rounding can leave a hair more than the last edge: that is its end.
    int32_t edge = 0;
    for (; edge < 3; ++edge) {
        const float e = Distance(_corners[edge], _corners[edge + 1]);
        if (along <= e) break;
        along -= e;
    }
    const Vector2 from = _corners[edge];
    const Vector2 to = _corners[(edge + 1) % 4];
    // An edge of no length gives 0 / 0 here, and `Clamp01` turns that NaN into 0, the edge's
    // start.
    return {from + (to - from) * Clamp01(along / Distance(from, to)), edge};
}

void UIGhostTail_Dll::FillMesh(VertexStream& stream) {
    const Ref<Sprite> drawn = activeSprite();
    if (!drawn) return;

    float pass = speed * static_cast<float>(Time::time());
    const std::array<int32_t, 4>* order = &forwards;
    if (pass < 0) {
        order = &backward;
        pass = -pass;
    }
    const Vector4 d = GetDrawingDimensions(false);
    const std::array<Vector2, 4> corners{Vector2(d.x, d.y), Vector2(d.x, d.w), Vector2(d.z, d.w), Vector2(d.z, d.y)};
    _perimeter = 0;
    for (int32_t k = 0; k < 4; ++k) _corners[k] = corners[(*order)[k]];
    for (int32_t k = 0; k < 4; ++k) _perimeter += Distance(_corners[k], _corners[(k + 1) % 4]);
    // A rectangle with no perimeter has no start point, and a band along it would never end.
    if (!(_perimeter > 0) || !std::isfinite(_perimeter) || !std::isfinite(pass)) return;

    const auto [start, edge] = StartPoint(Repeat(pass, _perimeter));

    const float half = thickness / 2;
    const Color32 tint(color());
    const Vector4 uv = drawn->outerUv();
    const auto at = [&](float t, float s) { return Vector2(uv.x + (uv.z - uv.x) * t, uv.y + (uv.w - uv.y) * s); };
    const auto add = [&](Vector2 position, Vector2 texture) { stream.AddVertex(Vector3(position, 0), tint, texture); };

    Vector2 n = Perpendicular(UnitOrZero(_corners[edge] - start));
    add(start + half * n, at(0, 0));
    add(start - half * n, at(0, 1));

    float remaining = length;
    float travelled = 0;
    Vector2 point = start;
    for (int32_t next = edge + 1, turns = 0; turns < kMaxTurns; ++next, ++turns) {
        const Vector2 c = _corners[next % 4];
        const float dist = Distance(c, point);
        const Vector2 f = UnitOrZero(c - point);
        // Vertices come in pairs: v is the first index of the pair about to be added, v - 2 that
        // of the pair before.
        const int32_t v = stream.vertexCount() & ~1;
        if (remaining < dist) {
            const Vector2 end = point + remaining * f;
            n = Perpendicular(f);
            add(end + half * n, at(1, 1));
            add(end - half * n, at(1, 0));
            // The end pair is added left side first, the reverse of the other pairs, so its
            // indices differ from those at a corner.
            stream.AddTriangle(v - 2, v - 1, v);
            stream.AddTriangle(v, v + 1, v - 2);
            return;
        }
        const Vector2 g = UnitOrZero(_corners[(next + 1) % 4] - c);
        const Vector2 m = UnitOrZero(Perpendicular(f + g));
        travelled += dist;
        const float t = travelled / length;
        // At a right angle the band's sides meet √2 half-widths from the corner: a thickness of 20
        // puts them 14.14 out along the diagonal, 10 on each axis.
        add(c - 1.414f * half * m, at(t, 0));
        add(c + 1.414f * half * m, at(t, 1));
        stream.AddTriangle(v - 2, v - 1, v + 1);
        stream.AddTriangle(v + 1, v, v - 2);
        remaining -= dist;
        point = c;
    }
}

}  // namespace keln
