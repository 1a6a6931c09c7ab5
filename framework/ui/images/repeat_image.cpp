/*
 * Builds the mesh, material and layout sizes of an image that repeats its sprite along one axis.
 * Changes of sprite or interval only mark the graphic dirty; the geometry is made later in
 * FillMesh, which hands over to FillRepeated when there is a sprite. FillRepeated measures
 * everything once into a Layout, in canvas units relative to the rectangle's lower left corner,
 * and settles the number of quads before drawing any. FillCentre and FillFrame then only read that
 * Layout, so a new measurement belongs in FillRepeated.
 */
#include "framework/ui/images/repeat_image.h"

#include <climits>
#include <cmath>

#include "framework/ui/images/image_core.h"

namespace keln {
namespace {

/// A count of repeats. One whose ceiling is not finite is the least integer, so that nothing is drawn for it.
int32_t RepeatCount(double length) {
    // Rounding up counts the last, partly visible tile: 2.3 gives 3. A length divided by a zero
    // pitch is infinite or not a number and gives INT_MIN, which the callers treat as no tiles. A
    // finite value too large for the type saturates instead of overflowing.
    const double count = std::ceil(length);
    return std::isfinite(count) ? SaturatingCast<int32_t>(count) : INT_MIN;
}

/// Both borders of an axis shrunk together where they would overlap.
void ShrinkAxis(float& low, float& high, float size) {
    // The sum is taken before either border changes, since both factors need the original value.
    // Borders of 30 and 10 in a size of 20 are scaled by 20 / 40 to 15 and 5, which leaves no room
    // between them.
    const float sum = low + high;
    if (size < sum && sum != 0) {
        low *= size / sum;
        high *= size / sum;
    }
}

/// The far edge `from + size`, cut at `limit`, and the far texture coordinate that goes with it.
std::pair<float, float> CutAt(float from, float size, float limit, float uvLow, float uvHigh) {
    // A tile from 80 with size 30 and limit 100 would end at 110. It is cut to 100, and with
    // coordinates 0.2 to 0.8 the far one becomes 0.2 + 0.6 * 20 / 30 = 0.6, so the picture is
    // cropped and not squeezed.
    const float to = from + size;
    if (to <= limit) return {to, uvHigh};
    return {limit, uvLow + (uvHigh - uvLow) * (limit - from) / (to - from)};
}

}  // namespace

/// Everything the pieces of one repeated mesh are measured from.
struct PRepeatImage_Dll::Layout {
    Rect r;
    Vector4 outer;
    Vector4 inner;
    Color32 color;
    float tileWidth = 0;
    float tileHeight = 0;
    // The area inside the borders, measured from the corner of `r`. A width of 100 with borders of
    // 10 and 20 gives xMin 10 and xMax 80.
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t columns = 0;
    int32_t rows = 0;

    // Adds the rectangle's origin, so callers pass positions that start at 0 and must not add it
    // themselves.
    void Quad(VertexStream& stream, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) const {
        ImageCore::AddQuad(stream, min + r.min(), max + r.min(), color, uvMin, uvMax);
    }
};

// The test is written as a negation so that a value that is not a number is turned away too.
// Ignored steps leave the stored value alone, so many tiny changes still take effect once their
// total passes the tolerance.
void PRepeatImage_Dll::setInterval(float interval) {
    if (!(std::abs(interval - _interval) > 0.00001f)) return;
    _interval = interval;
    SetVerticesDirty();
}

// Everything is marked dirty, not just the vertices, because the texture, the material and the
// preferred size all come from the sprite.
void PRepeatImage_Dll::setSprite(Ref<Sprite> sprite) {
    if (SameSprite(_sprite, sprite)) return;
    _sprite = sprite;
    SetAllDirty();
}

Ref<Texture> PRepeatImage_Dll::mainTexture() const { return ImageCore::SpriteTexture(*this, _sprite); }

Ref<Material> PRepeatImage_Dll::material() const { return ImageCore::SpriteMaterial(*this, _sprite); }

// The alpha texture is set after the base call so that this value is the one that stands. Null is
// written on purpose when there is none, to drop the texture of an earlier sprite.
void PRepeatImage_Dll::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    canvasRenderer()->alphaTexture = _sprite ? _sprite->alphaTexture() : nullptr;
}

void PRepeatImage_Dll::SetNativeSize() {
    if (_sprite) ResizeTo(_sprite->rect().size() / pixelsPerUnit());
}

// Only the axis across the run asks for the whole sprite; along the run the borders are the
// minimum and the tiles take what is left. Horizontal borders of 10 and 20 pixels at one pixel per
// unit give 30. In a border, x is left, y bottom, z right and w top.
float PRepeatImage_Dll::preferredWidth() const {
    if (!_sprite) return 0;
    const Vector4 border = _sprite->border();
    const float width = _direction == Direction::Vertical ? _sprite->rect().width : border.x + border.z;
    return width / pixelsPerUnit();
}

float PRepeatImage_Dll::preferredHeight() const {
    if (!_sprite) return 0;
    const Vector4 border = _sprite->border();
    const float height = _direction == Direction::Vertical ? border.y + border.w : _sprite->rect().height;
    return height / pixelsPerUnit();
}

// FillRepeated reads the sprite without testing it, so this check has to stay in front of it.
void PRepeatImage_Dll::FillMesh(VertexStream& stream) {
    if (!_sprite) return MaskableGraphic::FillMesh(stream);
    FillRepeated(stream);
}

void PRepeatImage_Dll::FillRepeated(VertexStream& stream) {
    Layout at;
    at.r = GetPixelAdjustedRect();
    at.outer = _sprite->outerUv();
    at.inner = _sprite->innerUv();
    at.color = Color32(color());
    const float ppu = pixelsPerUnit();
    const Vector2 size = _sprite->rect().size();
    Vector4 border = _sprite->border();
    const bool bordered = hasBorder();

    // The tile is the sprite without its borders. It must be worked out while `border` is still in
    // pixels: 100 pixels with borders of 10 and 20 at 2 pixels per unit give a tile of 35, and
    // only then do the borders become 5 and 10.
    at.tileWidth = (size.x - border.x - border.z) / ppu;
    at.tileHeight = (size.y - border.y - border.w) / ppu;
    border = border / ppu;
    ShrinkAxis(border.x, border.z, at.r.width);
    ShrinkAxis(border.y, border.w, at.r.height);
    at.xMin = border.x;
    at.xMax = at.r.width - border.z;
    at.yMin = border.y;
    at.yMax = at.r.height - border.w;
    // A sprite that is all border has no middle to repeat, so one tile spans the whole inner area.
    // This also avoids dividing by zero below unless that area is empty as well.
    if (at.tileWidth <= 0) at.tileWidth = at.xMax - at.xMin;
    if (at.tileHeight <= 0) at.tileHeight = at.yMax - at.yMin;
    stream.Clear();

    // Wrapping repeats a whole texture, so it cannot serve a sprite packed with others or one
    // whose borders must stay out of the repeats.
    const PixelTexture* texture = _sprite->texture().get();
    if (!bordered && !_sprite->packed() && texture && texture->wrapMode == WrapMode::Repeat) {
        // The texture repeats itself: one quad with its coordinates stretched over the tiles.
        const Vector2 repeats = {(at.xMax - at.xMin) / at.tileWidth, (at.yMax - at.yMin) / at.tileHeight};
        // With an inner width of 300 and a tile of 100, coordinates from 0 to 1 become 0 to 3, and
        // the sampler draws the three copies.
        at.Quad(stream, {at.xMin, at.yMin}, {at.xMax, at.yMax}, Scale(Vector2(at.inner.x, at.inner.y), repeats),
                Scale(Vector2(at.inner.z, at.inner.w), repeats));
        return;
    }

    if (_fillCenter) {
        const bool across = _direction == Direction::Horiazontal;
        const double length = across ? at.xMax - at.xMin : at.yMax - at.yMin;
        // The gap belongs to the pitch. A length of 250 with tiles of 50 and a gap of 10 gives 250
        // / 60, rounded up to 5; the last tile starts at 240 and is cut to a width of 10.
        const double pitch = static_cast<double>(across ? at.tileWidth : at.tileHeight) + _interval;
        const int32_t count = RepeatCount(length / pitch);
        // The 1 also makes FillFrame draw a single strip on each of the two sides that run across
        // the repeats.
        at.columns = across ? count : 1;
        at.rows = across ? 1 : count;
    } else if (bordered) {
        at.columns = RepeatCount((at.xMax - at.xMin) / at.tileWidth);
        at.rows = RepeatCount((at.yMax - at.yMin) / at.tileHeight);
    } else {
        return;
    }
    // INT_MIN becomes 0 here, and the 64-bit type keeps the product from overflowing. Five
    // columns, one row and a border need 5 + 2 * 6 + 4 = 21 quads.
    const int64_t columns = std::max(at.columns, 0);
    const int64_t rows = std::max(at.rows, 0);
    RequireRoomForQuads((_fillCenter ? columns * rows : 0) + (bordered ? 2 * (columns + rows) + 4 : 0));

    if (_fillCenter) FillCentre(stream, at);
    if (bordered) FillFrame(stream, at);
}

// Only the running axis is cut and spaced. The other has a single index, 0, so its gap term
// vanishes and the tile stretches over the full inner extent.
void PRepeatImage_Dll::FillCentre(VertexStream& stream, const Layout& at) {
    const Vector4& inner = at.inner;
    const bool across = _direction == Direction::Horiazontal;
    for (int32_t j = 0; j < at.rows; ++j) {
        for (int32_t i = 0; i < at.columns; ++i) {
            const float x1 = at.xMin + (at.tileWidth + _interval) * static_cast<float>(i);
            const float y1 = at.yMin + (at.tileHeight + _interval) * static_cast<float>(j);
            Vector2 max = {at.xMax, at.yMax};
            Vector2 uvMax = {inner.z, inner.w};
            if (across) {
                std::tie(max.x, uvMax.x) = CutAt(x1, at.tileWidth, at.xMax, inner.x, inner.z);
            } else {
                std::tie(max.y, uvMax.y) = CutAt(y1, at.tileHeight, at.yMax, inner.y, inner.w);
            }
            at.Quad(stream, {x1, y1}, max, {inner.x, inner.y}, uvMax);
        }
    }
}

void PRepeatImage_Dll::FillFrame(VertexStream& stream, const Layout& at) {
    const Vector4& outer = at.outer;
    const Vector4& inner = at.inner;
    const float width = at.r.width;
    const float height = at.r.height;
    // The strips follow the plain tile pitch, not the gaps.
    for (int32_t k = 0; k < at.rows; ++k) {
        const float y1 = at.yMin + at.tileHeight * static_cast<float>(k);
        // Unless the sprite repeats vertically, a side strip reaches the top of the inner area and
        // uses the full inner range of the texture.
        auto [y2, top] = std::pair(at.yMax, inner.w);
        if (_direction == Direction::Vertical) std::tie(y2, top) = CutAt(y1, at.tileHeight, at.yMax, inner.y, inner.w);
        at.Quad(stream, {0, y1}, {at.xMin, y2}, {outer.x, inner.y}, {inner.x, top});
        at.Quad(stream, {at.xMax, y1}, {width, y2}, {inner.z, inner.y}, {outer.z, top});
    }
    for (int32_t k = 0; k < at.columns; ++k) {
        const float x1 = at.xMin + at.tileWidth * static_cast<float>(k);
        auto [x2, right] = std::pair(at.xMax, inner.z);
        if (_direction == Direction::Horiazontal) {
            std::tie(x2, right) = CutAt(x1, at.tileWidth, at.xMax, inner.x, inner.z);
        }
        at.Quad(stream, {x1, 0}, {x2, at.yMin}, {inner.x, outer.y}, {right, inner.y});
        at.Quad(stream, {x1, at.yMax}, {x2, height}, {inner.x, inner.w}, {right, outer.w});
    }
    // The corners are drawn once, whatever the tile counts, and make up the constant 4 in the quad
    // count. A missing border only gives its corners no width or height.
    at.Quad(stream, {0, 0}, {at.xMin, at.yMin}, {outer.x, outer.y}, {inner.x, inner.y});
    at.Quad(stream, {at.xMax, 0}, {width, at.yMin}, {inner.z, outer.y}, {outer.z, inner.y});
    at.Quad(stream, {0, at.yMax}, {at.xMin, height}, {outer.x, inner.w}, {inner.x, outer.w});
    at.Quad(stream, {at.xMax, at.yMax}, {width, height}, {inner.z, inner.w}, {outer.z, outer.w});
}

}  // namespace keln
