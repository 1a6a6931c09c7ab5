/*
 * Draws a sprite image as a simple, sliced, tiled or partly filled mesh and decides whether a
 * pointer hits it. `FillMesh` picks a generator by type, and the generators read `Placement()` and
 * `Style()` afresh and hand them to `SpriteMesh`, so the drawers hold no state between meshes. The
 * setters here store a value and mark the vertices dirty. Hit testing does not look at the mesh:
 * it maps the point back to sprite pixels and samples the texture's alpha.
 */
#include "framework/ui/images/image_base.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/canvas/screen_space.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace keln {
namespace {

// The far edges are tested as well as the near ones, so a position and a size that are finite
// alone but overflow when added are refused too.
bool IsFinite(const Rect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.xMax()) && std::isfinite(rect.yMax());
}

/// `style` with another fill method, for the pieces that draw one method whatever the image's.
SpriteStyle WithMethod(SpriteStyle style, FillMethod method, bool preserveAspect) {
    // The style came in by value, so the image's own settings stay as they are.
    style.fillMethod = method;
    style.preserveAspect = preserveAspect;
    return style;
}

}  // namespace

void ImageBase::setFillMethod(FillMethod method) {
    if (method == m_FillMethod) return;
    m_FillMethod = method;
    // An origin has meaning only within its method: 3 is valid for a radial fill, while linear
    // ones know just 0 and 1.
    m_FillOrigin = 0;
    SetVerticesDirty();
}

void ImageBase::setFillAmount(float amount) {
    // NaN fails the comparison and becomes 0, so it never reaches the stored amount.
    const float clamped = amount > 0 ? Clamp01(amount) : 0;
    // Measured against the stored amount, not the last request, so small steps add up: from 0.5, a
    // request for 0.50005 is dropped and a following 0.5002 is taken.
    if (!(std::abs(clamped - m_FillAmount) >= 0.0001f)) return;
    m_FillAmount = clamped;
    SetVerticesDirty();
}

void ImageBase::OnAfterDeserialize() {
    const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    // A stored origin of 3 survives for a radial method but becomes 0 for `Horizontal`. The fields
    // are written directly, without a dirty mark.
    if (m_FillOrigin < 0 || m_FillOrigin > 3 || (linear && m_FillOrigin > 1)) m_FillOrigin = 0;
    m_FillAmount = m_FillAmount > 0 ? Clamp01(m_FillAmount) : 0;
}

void ImageBase::OnWake() {
    ImageCore::OnWake();
    OnAfterDeserialize();
}

SpriteStyle ImageBase::Style() const {
    return {.type = m_Type,
            .preserveAspect = m_PreserveAspect,
            .fillCenter = m_FillCenter,
            .fillMethod = m_FillMethod,
            .fillAmount = m_FillAmount,
            .fillSlice = m_FillSlice,
            .fillType = m_FillType,
            .fillClockwise = m_FillClockwise,
            .fillOrigin = m_FillOrigin};
}

void ImageBase::FillMesh(VertexStream& stream) {
    // Tested before the type, so without a sprite even an unknown type does not throw.
    if (!activeSprite()) return ImageCore::FillMesh(stream);
    switch (m_Type) {
        case Type::Simple:
            return GenerateSimpleSprite(stream, m_PreserveAspect);
        case Type::Sliced:
            return GenerateSlicedSprite(stream);
        case Type::Tiled:
            return GenerateTiledSprite(stream);
        case Type::Filled:
            return GenerateFilledSprite(stream, m_PreserveAspect);
    }
    // Each case returns, so this is reached only when the stored number names none of the four
    // types.
    throw ArgumentOutOfRangeError("type", fmt::format("{} is not an image type", static_cast<int32_t>(m_Type)));
}

void ImageBase::GenerateSimpleSprite(VertexStream& stream, bool preserveAspect) const {
    const SpritePlacement sprite = Placement();
    // A NaN or infinite edge would spread into the vertices, so the mesh is emptied instead.
    if (!IsFinite(sprite.rect)) return stream.Clear();
    SpriteMesh::BuildSimple(stream, sprite, preserveAspect);
}

void ImageBase::imagedraw_slice::Fill(VertexStream& stream, const ImageBase* image) {
    // Cleared before the checks, so a missing image or a rectangle that is not finite leaves an
    // empty mesh rather than the previous one.
    stream.Clear();
    if (!image) return;
    const SpritePlacement sprite = image->Placement();
    if (IsFinite(sprite.rect)) SpriteMesh::BuildSliced(stream, sprite, image->Style());
}

void ImageBase::imagedraw_tile::Fill(VertexStream& stream, const ImageBase* image) {
    stream.Clear();
    if (!image) return;
    const SpritePlacement sprite = image->Placement();
    if (IsFinite(sprite.rect)) SpriteMesh::BuildTiled(stream, sprite, image->Style());
}

void ImageBase::imagedraw_fill::Fill(VertexStream& stream, const ImageBase* image, bool preserveAspect) {
    stream.Clear();
    // The negated comparison makes NaN draw nothing as well. The rectangle is checked here on
    // behalf of the linear and radial pieces, which build without a check of their own.
    if (!image || !(image->m_FillAmount >= SpriteMesh::kLeastFill) || !IsFinite(image->GetPixelAdjustedRect())) return;
    // A whole fill needs no cutting, so method and origin play no part. The sliced path takes its
    // style from the image, not the `preserveAspect` passed in.
    if (image->m_FillAmount >= 1) {
        if (image->m_FillSlice && image->hasBorder()) return imagedraw_slice::Fill(stream, image);
        return image->GenerateSimpleSprite(stream, preserveAspect);
    }
    switch (image->m_FillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const int axis = image->m_FillMethod == FillMethod::Horizontal ? 0 : 1;
            // Without a border there is nothing to keep at its size, so a `Slice` fill then uses
            // the stretched piece.
            if (image->m_FillType == FillType::Slice && image->hasBorder()) {
                return fill_linear_slice(stream, *image, axis);
            }
            return fill_linear_simple(stream, *image, axis);
        }
        case FillMethod::Radial90:
            return fill_radial_90(stream, *image, preserveAspect);
        case FillMethod::Radial180:
            return fill_radial_180(stream, *image, preserveAspect);
        case FillMethod::Radial360:
            return fill_radial_360(stream, *image, preserveAspect);
    }
    throw ArgumentOutOfRangeError("fillMethod",
                                  fmt::format("{} is not a fill method", static_cast<int32_t>(image->m_FillMethod)));
}

void ImageBase::imagedraw_fill::fill_linear_simple(VertexStream& stream, const ImageBase& image, int axis) {
    SpriteMesh::FillStretched(stream, image.Placement(), image.Style(), axis);
}

void ImageBase::imagedraw_fill::fill_linear_slice(VertexStream& stream, const ImageBase& image, int axis) {
    SpriteMesh::FillSliced(stream, image.Placement(), image.Style(), axis);
}

void ImageBase::imagedraw_fill::fill_radial_90(VertexStream& stream, const ImageBase& image, bool preserveAspect) {
    // The method is fixed here, so a direct call draws `Radial90` even when the image is set to
    // another method.
    SpriteMesh::FillRadial(stream, image.Placement(), WithMethod(image.Style(), FillMethod::Radial90, preserveAspect));
}

void ImageBase::imagedraw_fill::fill_radial_180(VertexStream& stream, const ImageBase& image, bool preserveAspect) {
    SpriteMesh::FillRadial(stream, image.Placement(), WithMethod(image.Style(), FillMethod::Radial180, preserveAspect));
}

void ImageBase::imagedraw_fill::fill_radial_360(VertexStream& stream, const ImageBase& image, bool preserveAspect) {
    SpriteMesh::FillRadial(stream, image.Placement(), WithMethod(image.Style(), FillMethod::Radial360, preserveAspect));
}

bool ImageBase::AcceptsRaycast(Vector2 screenPoint, Ref<Camera> camera) const {
    const float threshold = _alphaHitTestMinimumThreshold;
    // NaN hits everywhere, as 0 does. Neither this answer nor the next one needs the sprite or the
    // point's position.
    if (!(threshold > 0)) return true;
    if (threshold > 1) return false;
    const Ref<Sprite> drawn = activeSprite();
    if (!drawn) return true;
    const std::optional<Vector2> local = ScreenToLocal(*rectTransform(), screenPoint, camera);
    if (!local) return false;

    const Rect r = GetPixelAdjustedRect();
    // The local point is measured from the pivot; adding the pivot's share of the size moves the
    // origin to the lower-left corner. With width 100 and pivot 0.5, x = -50 becomes 0.
    const Vector2 pixel = map_coordinate(*local + Scale(rectTransform()->pivot(), r.size()), r);
    const Rect area = drawn->textureRect();
    const Ref<PixelTexture> texture = drawn->texture();
    if (!texture) return true;
    // Keeps the sample position inside the sprite's own part of the texture, and gives 0 for an
    // empty side instead of dividing by zero. For an area at x = 64, 32 wide, in a texture 256
    // wide, pixel 16 gives u = (64 + 0.5 * 32) / 256 = 0.3125.
    const auto share = [](float p, float length) { return length > 0 ? Clamp01(p / length) : 0.0f; };
    const float u = (area.x + share(pixel.x, area.width) * area.width) / static_cast<float>(texture->width());
    const float v = (area.y + share(pixel.y, area.height) * area.height) / static_cast<float>(texture->height());
    try {
        return texture->SampleBilinear(u, v).a >= threshold;
    } catch (const InvalidOperationError& error) {
        Log::Error(fmt::format("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot "
                               "be read. {} Also make sure to disable sprite packing for this sprite.",
                               error.what()),
                   Ref<Object>(const_cast<ImageBase*>(this)));
        // Only an unreadable texture ends here; the error is logged again at each such test.
        return true;
    }
}

Vector2 ImageBase::map_coordinate(Vector2 p, const Rect& r) const {
    const Vector2 s = GetSpriteSize();
    if (m_Type != Type::Sliced && m_Type != Type::Tiled) {
        const auto scale = [](float at, float pixels, float length) { return length != 0 ? at * pixels / length : 0; };
        return {scale(p.x, s.x, r.width), scale(p.y, s.y, r.height)};
    }
    const Vector4 b = GetSpriteBorder();
    // Passing the same rectangle twice leaves out the pixel-adjustment scale, so borders change
    // only where they would overlap.
    const Vector4 adj = GetAdjustedBorders(b / pixelsPerUnit(), r, r);
    // Each axis is solved alone. Take a sprite 30 pixels long with borders of 10, one pixel per
    // unit, over a length of 100: 5 stays 5, 95 becomes 95 - 70 = 25, and 50 becomes 10 + 0.5 * 10
    // = 15 when sliced.
    for (int axis = 0; axis < 2; ++axis) {
        const float size = r.size()[axis];
        const float b0 = b[axis], b1 = b[axis + 2], adj0 = adj[axis], adj1 = adj[axis + 2];
        float& at = p[axis];
        if (at <= adj0) continue;
        if (size - at <= adj1) {
            at -= size - s[axis];
        } else if (m_Type == Type::Sliced) {
            const float low = adj0, high = size - adj1;
            const float t = high == low ? 0 : Clamp01((at - low) / (high - low));
            at = b0 + t * (s[axis] - b0 - b1);
        } else {
            // A sprite whose borders meet has no tile: every point of the middle maps to the inner edge.
            const float tile = s[axis] - b0 - b1;
            float q = at - adj0;
            // The remainder within one tile: with border and tile both 10, a point at 37 gives q =
            // 27, which leaves 7 and ends at pixel 17. The clamp catches rounding that would step
            // just outside the tile.
            q = tile > 0 ? std::clamp(q - tile * std::floor(q / tile), 0.0f, tile) : 0;
            at = b0 + q;
        }
    }
    return p;
}

}  // namespace keln
