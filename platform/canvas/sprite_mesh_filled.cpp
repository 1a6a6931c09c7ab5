/*
 * Draws the part of a sprite that a fill amount leaves visible. BuildFilled clears the stream,
 * passes a complete fill on to the simple or sliced builder, and sends a partial one to a linear
 * or a radial fill. Linear fills shorten one axis, either of the whole quad or cell by cell.
 * Radial fills split the picture into sections of a quarter turn, work out how full each is, and
 * cut it with CutRadially. Positions and texture coordinates go through the same cuts, so the
 * picture is uncovered rather than squeezed.
 */
#include <fmt/core.h>

#include <array>

#include "platform/canvas/sprite_mesh.h"
#include "platform/core/error.h"

namespace platform::SpriteMesh {
namespace {

/// Keeps the fraction `amount` of one axis of a minimum-and-maximum rectangle.
void Shorten(Vector4& area, int axis, float amount, bool fromFarEnd) {
    // The span is taken before either end moves. From 10 to 50 with an amount of 0.25 it is 10,
    // which leaves 10 to 20, or 40 to 50 from the far end.
    const float span = (area[axis + 2] - area[axis]) * amount;
    if (fromFarEnd) {
        area[axis] = area[axis + 2] - span;
    } else {
        area[axis + 2] = area[axis] + span;
    }
}

}  // namespace

void FillStretched(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style, int axis) {
    Vector4 area = DrawingDimensions(sprite, false);
    Vector4 uv = sprite.outerUv;
    Shorten(area, axis, style.fillAmount, style.fillOrigin == 1);
    Shorten(uv, axis, style.fillAmount, style.fillOrigin == 1);
    stream.AddQuad(area.xy(), {area.z, area.w}, sprite.color, uv.xy(), {uv.z, uv.w});
}

void FillSliced(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style, int axis) {
    const float start = sprite.rect.min()[axis];
    const float length = sprite.rect.size()[axis];
    // The band is measured on the whole rectangle, borders included. A length of 100 filled to
    // 0.25 from the far end gives a band from 75 to 100.
    const float bandStart = style.fillOrigin == 1 ? start + length - style.fillAmount * length : start;
    const float bandEnd = style.fillOrigin == 1 ? start + length : start + style.fillAmount * length;

    const auto [at, uv] = Slice(sprite);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (column == 1 && row == 1 && !style.fillCenter) continue;
            Vector2 min(at[column].x, at[row].y), max(at[column + 1].x, at[row + 1].y);
            Vector2 uvMin(uv[column].x, uv[row].y), uvMax(uv[column + 1].x, uv[row + 1].y);
            // Drops cells with next to no extent, such as those of a missing border, and cells
            // wholly outside the band. Those that remain reach the band, so the cuts below land
            // within them.
            if ((max - min).sqrMagnitude() < 0.0001f || min[axis] > bandEnd || max[axis] < bandStart) continue;

            if (min[axis] < bandStart) {
                uvMin[axis] = Lerp(uvMin[axis], uvMax[axis], InverseLerp(min[axis], max[axis], bandStart));
                min[axis] = bandStart;
            }
            // This works on the ends that the first cut may have moved. Position and texture were
            // moved together, so interpolating between the new ends still finds the right texel
            // when both cuts fall in one cell.
            if (max[axis] > bandEnd) {
                uvMax[axis] = Lerp(uvMin[axis], uvMax[axis], InverseLerp(min[axis], max[axis], bandEnd));
                max[axis] = bandEnd;
            }
            stream.AddQuad(min, max, sprite.color, uvMin, uvMax);
        }
    }
}

// The angle is measured from the horizontal edge at the corner. Without `invert` the side next to
// that edge is kept, with it the side next to the vertical edge. The result still has four points,
// two of which coincide when a triangle is left.
void CutCorners(Corners& points, float cos, float sin, bool invert, int corner) {
    if (corner < 0 || corner > 3) return;
    const Vector2& centre = points[corner];
    Vector2& next = points[(corner + 1) % 4];
    Vector2& opposite = points[(corner + 2) % 4];
    Vector2& previous = points[(corner + 3) % 4];
    // The neighbours of the corner swap their axes from one corner to the next.
    const bool odd = corner % 2 == 1;
    Vector2& alongX = odd ? next : previous;
    Vector2& alongY = odd ? previous : next;

    // Dividing by the larger of the two gives the point where the line leaves a unit square. Above
    // 45 degrees it crosses the edge facing the corner vertically, at x = cos / sin: for 60
    // degrees, about 0.58 of the width.
    if (sin > cos) {
        cos /= sin;
        sin = 1;
        if (invert) opposite.x = alongX.x = Lerp(centre.x, opposite.x, cos);
    } else if (cos > sin) {
        sin /= cos;
        cos = 1;
        if (!invert) opposite.y = alongY.y = Lerp(centre.y, opposite.y, sin);
    } else {
        cos = sin = 1;
    }

    // The neighbour on the side cut away slides to where the line leaves the quad. The branches
    // above change the other coordinate of `opposite`, so the one read here is still the original.
    if (invert) {
        alongX.y = Lerp(centre.y, opposite.y, sin);
    } else {
        alongY.x = Lerp(centre.x, opposite.x, cos);
    }
}

bool CutRadially(Corners& positions, Corners& uvs, float fill, bool invert, int corner) {
    if (!(fill >= 0.001f) || corner < 0 || corner > 3) return false;
    // Turning from the horizontal edge to the vertical one is counterclockwise at corners 0 and 2
    // but clockwise at 1 and 3. Flipping here keeps one direction of turn for the caller at all
    // four.
    if (corner % 2 == 1) invert = !invert;
    // A full share needs no cut. With `invert` it needs no exit of its own, since its angle
    // becomes 0 and the cut leaves the quad whole.
    if (!invert && fill > 0.999f) return true;

    // An inverted cut keeps what lies beyond the angle, so the share is taken from the other end:
    // 0.25 gives 67.5 degrees and keeps the last 22.5.
    const float angle = (invert ? 1 - Clamp01(fill) : Clamp01(fill)) * (90 * kDegreesToRadians);
    CutCorners(positions, std::cos(angle), std::sin(angle), invert, corner);
    CutCorners(uvs, std::cos(angle), std::sin(angle), invert, corner);
    return true;
}

namespace {

void FillLinear(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style, int axis) {
    const bool keepBorders = style.fillType == FillType::Slice && sprite.hasBorder();
    (keepBorders ? FillSliced : FillStretched)(stream, sprite, style, axis);
}

/// The part of `area` that `fractions` names; both are minimum x and y, maximum x and y.
Corners Section(Vector4 area, Vector4 fractions) {
    const float left = Lerp(area.x, area.z, fractions.x), right = Lerp(area.x, area.z, fractions.z);
    const float bottom = Lerp(area.y, area.w, fractions.y), top = Lerp(area.y, area.w, fractions.w);
    return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

/// Draws a turn as one, two or four sections of a quarter turn each.
class RadialFill {
public:
    RadialFill(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style)
        : stream_(stream), sprite_(sprite), style_(style), area_(DrawingDimensions(sprite, style.preserveAspect)) {}

    void Draw() {
        if (style_.fillOrigin < 0 || style_.fillOrigin > 3) return;
        if (style_.fillMethod == FillMethod::Radial90) return Add({0, 0, 1, 1}, style_.fillAmount, style_.fillOrigin);
        return style_.fillMethod == FillMethod::Radial180 ? DrawHalves() : DrawQuarters();
    }

private:
    void DrawHalves() {
        constexpr Vector4 kLeft(0, 0, 0.5f, 1), kRight(0.5f, 0, 1, 1), kTop(0, 0.5f, 1, 1), kBottom(0, 0, 1, 0.5f);
        constexpr Vector4 kHalves[4][2] = {{kLeft, kRight}, {kTop, kBottom}, {kRight, kLeft}, {kBottom, kTop}};
        const int origin = style_.fillOrigin;
        // The corner chosen is the one both halves share at the middle of the starting edge. For
        // origin 0 that is corner 3 of the left half and corner 0 of the right half, both at the
        // bottom centre.
        for (int side = 0; side < 2; ++side) Add(kHalves[origin][side], Share(side, 2), (side + origin + 3) % 4);
    }

    void DrawQuarters() {
        constexpr Vector4 kQuarters[4] = {
            {0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {0.5f, 0, 1, 0.5f}};
        for (int index = 0; index < 4; ++index) {
            // Sections are listed clockwise from the lower left, and `(index + 2) % 4` is the
            // corner of each that touches the centre. The origin shifts which comes first: with 1
            // it is the lower right.
            Add(kQuarters[index], Share((index + style_.fillOrigin) % 4, 4), (index + 2) % 4);
        }
    }

    /// How full the section is that comes at `place` of `count` going clockwise.
    float Share(int place, int count) const {
        const int before = style_.fillClockwise ? place : count - 1 - place;
        // The total is counted in sections, less those filled earlier. An amount of 0.6 over four
        // gives 2.4, so the shares are 1, 1, 0.4 and 0; counterclockwise, the last place is filled
        // first.
        return Clamp01(style_.fillAmount * static_cast<float>(count) - static_cast<float>(before));
    }

    void Add(Vector4 fractions, float fill, int corner) {
        Corners at = Section(area_, fractions);
        Corners uvs = Section(sprite_.outerUv, fractions);
        if (!CutRadially(at, uvs, fill, style_.fillClockwise, corner)) return;
        stream_.AddQuad(std::array{Vector3(at[0]), Vector3(at[1]), Vector3(at[2]), Vector3(at[3])}, sprite_.color, uvs);
    }

    // Borrowed from the caller, so a RadialFill must not outlive the call that made it.
    VertexStream& stream_;
    const SpritePlacement& sprite_;
    const SpriteStyle& style_;
    const Vector4 area_;
};

}  // namespace

void FillRadial(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style) {
    RadialFill(stream, sprite, style).Draw();
}

void BuildFilled(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style) {
    stream.Clear();
    if (!(style.fillAmount >= kLeastFill)) return;
    // A complete fill leaves before the method is looked at, so a method outside the enumeration
    // throws just for a partial one.
    if (style.fillAmount >= 1) {
        if (style.fillSlice && sprite.hasBorder()) return BuildSliced(stream, sprite, style);
        return BuildSimple(stream, sprite, style.preserveAspect);
    }
    switch (style.fillMethod) {
        case FillMethod::Horizontal:
            return FillLinear(stream, sprite, style, 0);
        case FillMethod::Vertical:
            return FillLinear(stream, sprite, style, 1);
        case FillMethod::Radial90:
        case FillMethod::Radial180:
        case FillMethod::Radial360:
            return FillRadial(stream, sprite, style);
    }
    throw OutOfRangeError(fmt::format("{} is not a fill method", static_cast<int32_t>(style.fillMethod)));
}

}  // namespace platform::SpriteMesh
