/*
 * Lays out and draws a row or grid of sprites that shows a count. MeasureGrid turns the total and
 * the column limit into columns, rows and a size; the layout calls and FillMesh both rely on it,
 * so the reported size and the drawn grid agree. In `Assign` mode PlaceGrid then aligns that size
 * inside the rectangle, while `Auto` mode spreads the places over the whole rectangle.
 */
#include "framework/ui/images/star_image.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/foundation/math/vector_math.h"
#include "framework/ui/images/image_core.h"
#include "platform/core/error.h"

namespace keln {

void PStar_Dll::setInterval(Vector2 interval) {
    // The limit applies to a squared length, so it stands for a distance of 0.00001.
    if ((interval - _interval).sqrMagnitude() < 1e-10f) return;
    _interval = interval;
    SetVerticesDirty();
}

void PStar_Dll::setSprite(Ref<Sprite> sprite) {
    if (SameSprite(_sprite, sprite)) return;
    _sprite = sprite;
    SetAllDirty();
}

void PStar_Dll::setBaseSprite(Ref<Sprite> sprite) {
    if (SameSprite(_baseSprite, sprite)) return;
    _baseSprite = sprite;
    SetAllDirty();
}

void PStar_Dll::SetValue(int32_t key, int32_t value) {
    setCountStar(value);
    setCountActive(key);
}

Ref<Texture> PStar_Dll::mainTexture() const { return ImageCore::SpriteTexture(*this, _sprite); }

Ref<Material> PStar_Dll::material() const { return ImageCore::SpriteMaterial(*this, _sprite); }

Ref<Texture> PStar_Dll::GetAlphaSplitTexuture() const { return _sprite ? _sprite->alphaTexture() : nullptr; }

void PStar_Dll::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    if (const Ref<Texture> alpha = GetAlphaSplitTexuture()) {
        canvasRenderer()->alphaTexture = alpha;
    } else if (!_sprite) {
        canvasRenderer()->alphaTexture = nullptr;
    }
}

// Ten places with at most 4 columns give 4 columns and 3 rows. With a 20 by 20 sprite and gaps of
// 5, the size is 20 * 4 + 5 * 3 = 95 by 20 * 3 + 5 * 2 = 70. Without a sprite the size stays zero.
PStar_Dll::Grid PStar_Dll::MeasureGrid() const {
    Grid grid;
    grid.columns = _maxCol != 0 && _maxCol < _countStar ? _maxCol : _countStar;
    // The division is done in floating point so that a partly filled last row counts: 10 / 4 is
    // 2.5 and becomes 3, where integer division would drop that row.
    grid.rows = _maxCol == 0 ? 1 : SaturatingCast<int32_t>(std::ceil(static_cast<float>(_countStar) / _maxCol));
    if (_sprite) {
        const Vector2 size = _sprite->rect().size();
        grid.size = {size.x * grid.columns + _interval.x * (grid.columns - 1),
                     size.y * grid.rows + _interval.y * (grid.rows - 1)};
    }
    return grid;
}

void PStar_Dll::CalculateLayoutInputHorizontal() { _preferSize.x = assigned() ? MeasureGrid().size.x : 0; }

void PStar_Dll::CalculateLayoutInputVertical() { _preferSize.y = MeasureGrid().size.y; }

// The y axis points up, so `Top` subtracts the height from the upper edge. A width of 95 centred
// in 200 starts 52.5 from the left; a grid larger than the area sticks out equally on both sides.
// A value outside either enumeration throws.
Rect PStar_Dll::PlaceGrid(const Rect& area, Vector2 size) const {
    float x = 0;
    switch (_alignH) {
        case ALignH::Left:
            x = area.x;
            break;
        case ALignH::Mid:
            x = area.x + (area.width - size.x) * 0.5f;
            break;
        case ALignH::Right:
            x = area.xMax() - size.x;
            break;
        default:
            throw ArgumentOutOfRangeError("alignH",
                                          fmt::format("{} is no horizontal alignment", static_cast<int32_t>(_alignH)));
    }
    float y = 0;
    switch (_alignV) {
        case AlignV::Top:
            y = area.yMax() - size.y;
            break;
        case AlignV::Center:
            y = area.y + (area.height - size.y) * 0.5f;
            break;
        case AlignV::Bottom:
            y = area.y;
            break;
        default:
            throw ArgumentOutOfRangeError("alignV",
                                          fmt::format("{} is no vertical alignment", static_cast<int32_t>(_alignV)));
    }
    return {x, y, size.x, size.y};
}

void PStar_Dll::FillMesh(VertexStream& stream) {
    if (!_sprite) return;
    const Grid grid = MeasureGrid();
    const Rect area = GetPixelAdjustedRect();
    const Rect placed = assigned() ? PlaceGrid(area, grid.size) : area;
    // Places without a sprite add nothing, but a huge count would still be looped over.
    RequireRoomForQuads(_countStar);

    const Vector2 spriteSize = _sprite->rect().size();
    // The pitch is the distance between the starts of neighbouring places. In a width of 200, four
    // sprites of 20 get (200 - 20) / 3 = 60, so the last ends exactly on the right edge. In
    // `Assign` mode a width of 95 gives 25, the sprite plus its gap. A single column has no
    // neighbour and would divide by zero.
    const float columnPitch =
        grid.columns > 1 ? (placed.width - spriteSize.x) / static_cast<float>(grid.columns - 1) : spriteSize.x;
    const float rowPitch =
        grid.rows > 1 ? (placed.height - spriteSize.y) / static_cast<float>(grid.rows - 1) : spriteSize.y;
    const Color32 color32(color());
    std::array<UiVertex, 4>& quad = VectorMath::vertex();
    for (int32_t i = 0; i < _countStar; ++i) {
        // An active count above the total makes every place active, and a negative one makes none
        // active, so no clamping is needed.
        const Ref<Sprite>& drawn = i < _countActive ? _sprite : _baseSprite;
        if (!drawn) continue;
        // Places fill row by row: with 4 columns, index 5 is column 1 of row 1.
        const int32_t column = i % grid.columns;
        const int32_t row = i / grid.columns;
        const Vector2 size = drawn->rect().size();
        const float left = placed.x + columnPitch * static_cast<float>(column);
        // Subtracting the drawn sprite's own height makes both kinds of sprite hang from the same
        // top line, even when their heights differ.
        const float bottom = placed.yMax() - rowPitch * static_cast<float>(row) - size.y;
        // A sprite of ours is a rectangle, so the bounds of its texture coordinates are its outer ones.
        const Vector4 uv = drawn->outerUv();
        const Vector2 corners[4][2] = {{{left, bottom}, {uv.x, uv.y}},
                                       {{left + size.x, bottom}, {uv.z, uv.y}},
                                       {{left + size.x, bottom + size.y}, {uv.z, uv.w}},
                                       {{left, bottom + size.y}, {uv.x, uv.w}}};
        for (int corner = 0; corner < 4; ++corner) {
            UiVertex& vertex = quad[corner];
            // The array is reused for each place, so every vertex is reset first and keeps nothing
            // from the one before.
            vertex = UiVertex();
            vertex.position = {corners[corner][0].x, corners[corner][0].y, 0};
            vertex.color = color32;
            vertex.uv0 = {corners[corner][1].x, corners[corner][1].y, 0, 0};
        }
        stream.AddQuad(quad);
    }
}

}  // namespace keln
