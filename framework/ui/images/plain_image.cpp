/*
 * Adds to the standard image a horizontal sliced fill that is cut off rather than squeezed, and a
 * stencil test chosen by `hole`. `FillMesh` first decides whether anything is drawn, then takes
 * the cut path or leaves the mesh to `Image`. The cut path lays out four stops per axis in shared
 * scratch arrays and emits the cells left of the cut, so it must not run on two threads at once.
 */
#include "framework/ui/images/plain_image.h"

#include <algorithm>
#include <array>

namespace keln {
namespace {

/// The four stops on each axis of a sliced sprite, and their texture coordinates. Shared by every image.
std::array<Vector2, 4>& vertexScratch() {
    // One array serves all images, so each fill must write all four stops before reading any.
    static std::array<Vector2, 4> scratch;
    return scratch;
}
std::array<Vector2, 4>& uvScratch() {
    static std::array<Vector2, 4> scratch;
    return scratch;
}

/// Per axis: scaled with the pixel adjustment, then shrunk together where the two would overlap.
void AdjustAxis(float& low, float& high, float adjusted, float own) {
    // A side of zero length has no ratio, so its borders go on unscaled.
    if (own != 0) {
        low *= adjusted / own;
        high *= adjusted / own;
    }
    const float sum = low + high;
    // Borders of 30 and 10 on a length of 20 have a sum of 40 and become 15 and 5: they meet, and
    // keep their proportion.
    if (adjusted < sum && sum != 0) {
        low *= adjusted / sum;
        high *= adjusted / sum;
    }
}

}  // namespace

void PImage_Dll::FillMesh(VertexStream& stream) {
    // An override sprite alone does not count: the image waits for its own.
    if (!Image::sprite() && !ownMaterial() && !forceRebuild) return stream.Clear();
    // The image's type is not consulted: these three conditions alone choose the cut path.
    if (useSlice && hasBorder() && fillMethod() == FillMethod::Horizontal) return FillClippedSliced(stream);
    Image::FillMesh(stream);
}

Ref<Material> PImage_Dll::ApplyMasks(Ref<Material> material) {
    // The same stencil value is compared either way; only the comparison turns round.
    return ApplyStencilTest(material, hole ? Comparison::NotEqual : Comparison::Equal);
}

void PImage_Dll::FillClippedSliced(VertexStream& stream) {
    const Ref<Sprite> drawn = activeSprite();
    const Vector4 outer = drawn ? drawn->outerUv() : Vector4();
    const Vector4 inner = drawn ? drawn->innerUv() : Vector4();
    const Vector4 padding = drawn ? drawn->padding() : Vector4();
    Vector4 border = drawn ? drawn->border() : Vector4();
    const Rect r = GetPixelAdjustedRect();
    const Rect own = rectTransform()->rect();
    const float ppu = pixelsPerUnit();

    // From sprite pixels to canvas units, the unit of both rectangles below.
    border = border / ppu;
    AdjustAxis(border.x, border.z, r.width, own.width);
    AdjustAxis(border.y, border.w, r.height, own.height);

    std::array<Vector2, 4>& stops = vertexScratch();
    stops[0] = {padding.x / ppu, padding.y / ppu};
    stops[1] = {border.x, border.y};
    stops[2] = {r.width - border.z, r.height - border.w};
    stops[3] = {r.width - padding.z / ppu, r.height - padding.w / ppu};
    // The stops were measured from the lower-left corner; this moves them to the rectangle's
    // place.
    for (Vector2& stop : stops) stop = stop + r.min();
    std::array<Vector2, 4>& uvs = uvScratch();
    uvs[0] = {outer.x, outer.y};
    uvs[1] = {inner.x, inner.y};
    uvs[2] = {inner.z, inner.w};
    uvs[3] = {outer.z, outer.w};

    // With x = 10, width 200 and amount 0.25, the cut lies at 60.
    const float clipRight = r.x + r.width * fillAmount();
    const Color32 color32(color());
    stream.Clear();
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) {
            Vector2 min = {stops[c].x, stops[k].y};
            Vector2 max = {stops[c + 1].x, stops[k + 1].y};
            // Overlap means a share of positive area, so an empty piece never draws.
            const float across = std::min(max.x, clipRight) - std::max(min.x, r.x);
            const float up = std::min(max.y, r.yMax()) - std::max(min.y, r.y);
            // Skips cells wholly beyond the cut and, being negated, NaN sizes. What passes has a
            // width above zero, so the division below is sound.
            if (!(across > 0 && up > 0)) continue;
            const Vector2 uvMin = {uvs[c].x, uvs[k].y};
            Vector2 uvMax = {uvs[c + 1].x, uvs[k + 1].y};
            if (max.x > clipRight) {
                // The texture is cut in the same proportion as the cell: from 40 to 80 with the
                // cut at 60, t is 0.5, and coordinates 0.2 to 0.6 end at 0.4.
                const float t = std::clamp((clipRight - min.x) / (max.x - min.x), 0.0f, 1.0f);
                uvMax.x = uvs[c].x + (uvs[c + 1].x - uvs[c].x) * t;
                max.x = clipRight;
            }
            stream.AddQuad(min, max, color32, uvMin, uvMax);
        }
    }
}

}  // namespace keln
