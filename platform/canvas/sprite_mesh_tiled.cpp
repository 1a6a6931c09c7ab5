/*
 * Covers a rectangle with repeats of a sprite's middle and, where it has borders, frames them with
 * tiled edges and four corners. Divide splits each axis on its own into border, tiles and border,
 * and TileWriter crosses the bands of x with those of y to make quads. Before that, LimitArea or
 * LimitFrame may lower the tile counts so that the quads fit into the stream. A borderless sprite
 * whose texture repeats skips the counting, because a single quad shows all its tiles.
 */
#include <fmt/core.h>

#include <algorithm>

#include "platform/canvas/sprite_mesh.h"
#include "platform/core/log.h"

namespace platform::SpriteMesh {
namespace {

// A quad takes four vertices.
constexpr int64_t kMaxQuads = VertexStream::kMaxVertices / 4;

/// A stretch of one axis, from the rectangle's corner, and the texture that it shows.
struct Band {
    float from;
    float to;
    float uvFrom;
    float uvTo;
};

/// One axis of the picture: a border, the tiles, and the other border.
struct TiledAxis {
    Band nearBorder;
    /// All the tiles together, with the texture of one.
    Band region;
    Band farBorder;
    float tileSize;
    int64_t count;

    float length() const { return region.to - region.from; }

    /// The last one is cut off at the region's end, and its texture with it.
    Band Tile(int64_t index) const {
        // Both ends are computed from the index rather than by adding up sizes, so a tile ends at
        // the very value where the next begins and rounding opens no gap.
        const float from = region.from + static_cast<float>(index) * tileSize;
        const float to = region.from + static_cast<float>(index + 1) * tileSize;
        if (!(to > region.to)) return {from, to, region.uvFrom, region.uvTo};
        // For a region of 100 and tiles of 40, the third would run from 80 to 120. It stops at 100
        // and shows the first half of the texture.
        return {from, region.to, region.uvFrom,
                region.uvFrom + (region.uvTo - region.uvFrom) * (region.to - from) / (to - from)};
    }

    // Needs at least one tile. The new size divides the length evenly, so a last tile that was cut
    // off becomes a whole one.
    void Redivide(int64_t tiles) {
        count = tiles;
        tileSize = length() / static_cast<float>(tiles);
    }
};

TiledAxis Divide(const SpritePlacement& sprite, Vector4 adjustedBorder, int axis) {
    const int far = axis + 2;
    const float size = sprite.rect.size()[axis];
    const Band region{adjustedBorder[axis], size - adjustedBorder[far], sprite.innerUv[axis], sprite.innerUv[far]};
    // The sprite's pixels between its borders, converted to the rectangle's units.
    float tileSize = (sprite.size[axis] - sprite.border[axis] - sprite.border[far]) / sprite.pixelsPerUnit;
    // With no pixels between the borders there is nothing to repeat, so one tile takes the whole
    // region.
    if (tileSize <= 0) tileSize = region.to - region.from;
    return {.nearBorder = {0, region.from, sprite.outerUv[axis], region.uvFrom},
            .region = region,
            .farBorder = {region.to, size, region.uvTo, sprite.outerUv[far]},
            .tileSize = tileSize,
            .count = std::max(CeilToInt((region.to - region.from) / tileSize), 0)};
}

void LogTooManyTiles(Ref<Object> owner) {
    Log::Error(
        fmt::format("Too many sprite tiles on Image \"{}\". The tile size will be increased. To remove the limit "
                    "on the number of tiles, convert the Sprite to an Advanced texture, remove the borders, "
                    "clear the Packing tag and set the Wrap mode to Repeat.",
                    owner ? owner->name() : ""),
        owner);
}

/// A count that has come to nothing is raised to 1, and the other lowered to `mostBesideOne` to make room for it.
void Enlarge(TiledAxis& x, TiledAxis& y, double columns, double rows, int64_t mostBesideOne) {
    x.Redivide(std::clamp<int64_t>(FloorToInt(columns), 1, mostBesideOne));
    y.Redivide(std::clamp<int64_t>(FloorToInt(rows), 1, mostBesideOne));
}

// In both of these the ratio of columns to rows comes out inverted. Righting it would change how such pictures look.

void LimitArea(TiledAxis& x, TiledAxis& y, const SpritePlacement& sprite) {
    // The border bands count as two more columns and two more rows, which makes the total below
    // cover centre, edges and corners alike.
    const int64_t borders = sprite.hasBorder() ? 2 : 0;
    if ((x.count + borders) * (y.count + borders) <= kMaxQuads) return;
    LogTooManyTiles(sprite.owner);
    const double ratio = static_cast<double>(x.count + borders) / static_cast<double>(y.count + borders);
    // Columns times rows equals the limit, borders included. They are taken off again afterwards,
    // as Enlarge sets the number of tiles alone.
    const double columns = std::sqrt(kMaxQuads / ratio);
    const double rows = columns * ratio;
    // The last argument solves the limit for a single tile on the other axis: with borders, 3 * (n
    // + 2) must not exceed `kMaxQuads`.
    Enlarge(x, y, columns - borders, rows - borders, kMaxQuads / (1 + borders) - borders);
}

void LimitFrame(TiledAxis& x, TiledAxis& y, const SpritePlacement& sprite) {
    // Without a centre there are two quads for each row, two for each column and four corners.
    if ((x.count + y.count + 2) * 2 <= kMaxQuads) return;
    LogTooManyTiles(sprite.owner);
    const double ratio = static_cast<double>(x.count) / static_cast<double>(y.count);
    // Columns and rows together come to half of what is left after the four corners, since each of
    // them costs two quads.
    const double columns = (kMaxQuads - 4) / (2 * (1 + ratio));
    Enlarge(x, y, columns, columns * ratio, (kMaxQuads - 4) / 2 - 1);
}

class TileWriter {
public:
    TileWriter(VertexStream& stream, const SpritePlacement& sprite) : stream_(stream), sprite_(sprite) {}

    void AddCentre(const TiledAxis& x, const TiledAxis& y) {
        // With no columns, the number of rows has not been limited.
        for (int64_t row = 0; row < y.count && x.count > 0; ++row) {
            const Band band = y.Tile(row);
            for (int64_t column = 0; column < x.count; ++column) Add(x.Tile(column), band);
        }
    }

    void AddBorders(const TiledAxis& x, const TiledAxis& y) {
        for (int64_t row = 0; row < y.count; ++row) {
            Add(x.nearBorder, y.Tile(row));
            Add(x.farBorder, y.Tile(row));
        }
        for (int64_t column = 0; column < x.count; ++column) {
            Add(x.Tile(column), y.nearBorder);
            Add(x.Tile(column), y.farBorder);
        }
        Add(x.nearBorder, y.nearBorder);
        Add(x.farBorder, y.nearBorder);
        Add(x.nearBorder, y.farBorder);
        Add(x.farBorder, y.farBorder);
    }

    void AddWrapped(const TiledAxis& x, const TiledAxis& y) { Add(Wrapped(x), Wrapped(y)); }

private:
    static Band Wrapped(const TiledAxis& axis) {
        // May be a fraction. A length of 100 with tiles of 40 gives 2.5, so texture coordinates
        // from 0 to 1 become 0 to 2.5 and the texture's wrapping does the repeating.
        const float tiles = axis.length() / axis.tileSize;
        return {axis.region.from, axis.region.to, axis.region.uvFrom * tiles, axis.region.uvTo * tiles};
    }

    void Add(const Band& x, const Band& y) {
        // Bands start from zero at the rectangle's corner, so its position is added here.
        const Vector2 corner = sprite_.rect.min();
        stream_.AddQuad(Vector2(x.from, y.from) + corner, Vector2(x.to, y.to) + corner, sprite_.color,
                        {x.uvFrom, y.uvFrom}, {x.uvTo, y.uvTo});
    }

    VertexStream& stream_;
    const SpritePlacement& sprite_;
};

}  // namespace

void BuildTiled(VertexStream& stream, const SpritePlacement& sprite, const SpriteStyle& style) {
    const Vector4 border = AdjustedBorders(sprite.border / sprite.pixelsPerUnit, sprite.rect, sprite.transformRect);
    TiledAxis x = Divide(sprite, border, 0);
    TiledAxis y = Divide(sprite, border, 1);
    stream.Clear();
    TileWriter writer(stream, sprite);

    if (!sprite.hasBorder() && sprite.textureRepeats) {
        if (style.fillCenter) writer.AddWrapped(x, y);
        return;
    }
    if (style.fillCenter) {
        // The limit comes before any drawing and changes `x` and `y` themselves, so the edge tiles
        // added at the end have the same divisions as the centre.
        LimitArea(x, y, sprite);
        writer.AddCentre(x, y);
    } else if (sprite.hasBorder()) {
        LimitFrame(x, y, sprite);
    }
    if (sprite.hasBorder()) writer.AddBorders(x, y);
}

}  // namespace platform::SpriteMesh
