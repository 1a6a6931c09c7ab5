/*
 * Turns a sprite and its style into quads. Build turns away a rectangle that is not finite and
 * hands the rest to one builder by image type. A simple image is one quad over DrawingDimensions,
 * which leaves out the sprite's padding. A sliced one has up to nine quads between the lines from
 * Slice, whose borders AdjustedBorders has fitted to the rectangle.
 */
#include "platform/canvas/sprite_mesh.h"

#include <fmt/core.h>

#include "platform/core/error.h"

namespace platform::SpriteMesh {
namespace {

constexpr float kNegligibleLength = 0.00001f;

// The maxima are position plus size, so an infinity or a NaN in either one shows up here.
bool IsFinite(const Rect& rect) { return std::isfinite(rect.xMax()) && std::isfinite(rect.yMax()); }

}  // namespace

Rect FitToAspect(Rect rect, Vector2 size, Vector2 pivot) {
    const float aspect = size.x / size.y;
    // A 200 by 100 rectangle has an aspect of 2. For a square sprite its width drops to 100, and a
    // pivot of 0.5 moves x by half of the 100 left over.
    if (aspect > rect.width / rect.height) {
        const float height = rect.width / aspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = aspect * rect.height;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

void Build(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style) {
    if (!IsFinite(sprite.rect)) return stream.Clear();
    switch (style.type) {
        case ImageType::Simple:
            return BuildSimple(stream, sprite, style.preserveAspect);
        case ImageType::Sliced:
            return BuildSliced(stream, sprite, style);
        case ImageType::Tiled:
            return BuildTiled(stream, sprite, style);
        case ImageType::Filled:
            return BuildFilled(stream, sprite, style);
    }
    throw OutOfRangeError(fmt::format("{} is not an image type", static_cast<int32_t>(style.type)));
}

void BuildSimple(VertexStream& stream, const SpritePlacement& sprite, bool preserveAspect) {
    const Vector4 area = DrawingDimensions(sprite, preserveAspect);
    const Vector4& uv = sprite.outerUv;
    stream.Clear();
    stream.AddQuad(area.xy(), {area.z, area.w}, sprite.color, uv.xy(), {uv.z, uv.w});
}

void BuildSliced(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style) {
    stream.Clear();
    // Written as a negation so that a NaN amount draws nothing too.
    if (!(style.fillAmount >= kLeastFill)) return;
    if (!sprite.hasBorder()) return BuildSimple(stream, sprite, false);

    const auto [at, uv] = Slice(sprite);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (column == 1 && row == 1 && !style.fillCenter) continue;
            stream.AddQuad({at[column].x, at[row].y}, {at[column + 1].x, at[row + 1].y}, sprite.color,
                           {uv[column].x, uv[row].y}, {uv[column + 1].x, uv[row + 1].y});
        }
    }
}

Vector4 DrawingDimensions(const SpritePlacement& sprite, bool preserveAspect) {
    const bool fit = preserveAspect && sprite.size.sqrMagnitude() > 0;
    const Rect rect = fit ? FitToAspect(sprite.rect, sprite.size, sprite.pivot) : sprite.rect;
    Vector4 area(rect.x, rect.y, rect.x, rect.y);
    for (int axis = 0; axis < 2; ++axis) {
        const float pixels = RoundHalfEven(sprite.size[axis]);
        // Without pixels there is nothing to divide by, and both ends stay at the rectangle's
        // minimum.
        if (pixels == 0) continue;
        // Padding counts sprite pixels, so it is scaled to the rectangle: 10 of 100 pixels on a
        // width of 50 move this edge by 5.
        area[axis] += rect.size()[axis] * sprite.padding[axis] / pixels;
        area[axis + 2] += rect.size()[axis] * (pixels - sprite.padding[axis + 2]) / pixels;
    }
    return area;
}

Vector4 AdjustedBorders(Vector4 border, const Rect& adjustedRect, const Rect& transformRect) {
    for (int axis = 0; axis < 2; ++axis) {
        const auto scale = [&](float factor) {
            border[axis] *= factor;
            border[axis + 2] *= factor;
        };
        const float size = adjustedRect.size()[axis];
        // This comes before the overlap test, which has to compare lengths measured in the
        // adjusted rectangle.
        if (std::abs(transformRect.size()[axis]) > kNegligibleLength) scale(size / transformRect.size()[axis]);
        const float sum = border[axis] + border[axis + 2];
        // One factor for both ends keeps their proportion: borders of 30 and 30 in a size of 40
        // become 20 and 20.
        if (size < sum && std::abs(sum) > kNegligibleLength) scale(size / sum);
    }
    return border;
}

SliceGrid Slice(const SpritePlacement& sprite) {
    const Rect& rect = sprite.rect;
    const Vector4 padding = sprite.padding / sprite.pixelsPerUnit;
    const Vector4 border = AdjustedBorders(sprite.border / sprite.pixelsPerUnit, rect, sprite.transformRect);
    const Vector4& outer = sprite.outerUv;
    const Vector4& inner = sprite.innerUv;
    // Positions and texture coordinates list their lines in the same order, from minimum to
    // maximum, so one index serves both when the cells are drawn.
    return {.positions = {padding.xy() + rect.min(), border.xy() + rect.min(),
                          rect.size() - Vector2(border.z, border.w) + rect.min(),
                          rect.size() - Vector2(padding.z, padding.w) + rect.min()},
            .uvs = {outer.xy(), inner.xy(), {inner.z, inner.w}, {outer.z, outer.w}}};
}

}  // namespace platform::SpriteMesh
