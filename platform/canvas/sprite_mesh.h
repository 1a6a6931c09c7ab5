#pragma once

#include <array>

#include "platform/canvas/vertex_stream.h"
#include "platform/core/object.h"

namespace platform {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
/// Whether a partial horizontal or vertical fill keeps the sprite's borders at their size.
enum class FillType : int32_t { Simple = 0, Slice = 1 };

/// How a sprite is spread over a rectangle.
struct SpriteStyle {
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    /// A complete fill of a sprite with borders is drawn sliced.
    bool fillSlice = false;
    FillType fillType = FillType::Simple;
    bool fillClockwise = true;
    /// Horizontal and vertical fills start at the right or the top for 1, else at the left or the bottom. Radial ones
    /// take 0 to 3, and draw nothing for another.
    int32_t fillOrigin = 0;
};

/// A sprite and the rectangle that it is drawn in, as numbers. Each `Vector4` is left, bottom, right, top.
struct SpritePlacement {
    /// The graphic's rectangle as adjusted to whole pixels, and as its transform has it.
    Rect rect;
    Rect transformRect;
    Vector2 pivot;
    Color32 color;
    /// Sprite pixels to a unit of the rectangle.
    float pixelsPerUnit = 1;

    /// In sprite pixels.
    Vector2 size;
    Vector4 padding;
    Vector4 border;
    Vector4 outerUv;
    Vector4 innerUv;
    /// The sprite is not packed and its texture wraps by repeating, so that one quad can show many tiles.
    bool textureRepeats = false;

    /// Whom an error line is about.
    Ref<Object> owner;

    bool hasBorder() const { return border.sqrMagnitude() > 0; }
};

/// The meshes of every kind of sprite image. Each `Build` clears the stream first, and allocates nothing once that has
/// grown.
namespace SpriteMesh {

/// The largest part of `rect` with the aspect of `size`, placed along the spare axis by `pivot`.
Rect FitToAspect(Rect rect, Vector2 size, Vector2 pivot);

/// By `style.type`. A type, or the method of a partial fill, outside its enumeration throws `OutOfRangeError`.
/// A rectangle that is not finite draws nothing.
void Build(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style);

void BuildSimple(VertexStream& stream, const SpritePlacement& sprite, bool preserveAspect);
/// Like a filled one, it draws nothing when `fillAmount` is below 0.0001.
void BuildSliced(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style);
/// Tiles that would not fit into the stream are enlarged, and an error is logged.
void BuildTiled(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style);
void BuildFilled(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style);

/// Where the sprite's pixels land: minimum x and y, maximum x and y. Empty along an axis on which it has no pixels.
Vector4 DrawingDimensions(const SpritePlacement& sprite, bool preserveAspect);

/// Borders, in the rectangle's units, scaled with the pixel adjustment and shrunk to meet where they would overlap.
Vector4 AdjustedBorders(Vector4 border, const Rect& adjustedRect, const Rect& transformRect);

/// The four lines on each axis that cut a sliced sprite into nine cells.
struct SliceGrid {
    Vector2 positions[4];
    Vector2 uvs[4];
};
SliceGrid Slice(const SpritePlacement& sprite);

// The pieces of a partial fill, for an image that composes its own. Each adds to the stream without clearing it.

/// `style.fillAmount` of one axis (0 x, 1 y), from its far end with `fillOrigin` 1: the whole sprite stretched and
/// cut, or its cells cut where the band of the rectangle ends, the borders kept at their size.
void FillStretched(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style, int axis);
void FillSliced(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style, int axis);
/// A quarter, a half or a whole turn by `style.fillMethod` (Radial90, Radial180, else Radial360). An origin outside
/// 0 to 3 draws nothing.
void FillRadial(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style);

/// Lower left, upper left, upper right, lower right.
using Corners = std::array<Vector2, 4>;
/// Cuts a quad's positions and texture corners at the share `fill` of a quarter turn about `corner` (0 to 3).
/// False when nothing of it is left, as for a share below 0.001 or another corner.
bool CutRadially(Corners& positions, Corners& uvs, float fill, bool invert, int corner);
/// Cuts four points along the line that leaves `corner` in the direction (cos, sin), keeping one side of it.
void CutCorners(Corners& points, float cos, float sin, bool invert, int corner);

/// Less than this much of a fill is nothing.
inline constexpr float kLeastFill = 0.0001f;

}  // namespace SpriteMesh
}  // namespace platform
