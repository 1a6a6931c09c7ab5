/*
 * Answers three questions about straight moves: where a push ends, where a blocked tile stops a
 * line, and where a passable spot lies nearby. TilePush tests only the end of the move, while
 * TileBlock goes through the tiles between two points. TileScreen uses TileBlock to reject spots
 * behind a blocked tile. Nothing is kept between calls.
 */
#include "native/navigation/tiles/tile_casts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "native/navigation/geometry/saturating_cast.h"

namespace tarnvek::Nav {
namespace {

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

/// Rounds the heading down to a compass step. The half degree keeps one that is meant to lie on a step from falling
/// to the step before.
NVec Quantize(const NVec& direction) {
    // A heading of 44.6 degrees becomes 45.1 and snaps to 45, while 44 becomes 44.5 and snaps to
    // 0. For -90 the sum is -89.5, then 270.5, which gives step 6, or 270 degrees.
    double heading = std::fmod(Degrees(std::atan2(direction.z, direction.x)) + 0.5, 360);
    if (heading < 0) heading += 360;
    // The remainder matters when a tiny negative heading plus 360 rounds to 360 itself: step 8
    // becomes step 0.
    const double snapped = Radians(SaturatingCast(heading / 45) % 8 * 45);
    return {direction.Length() * std::cos(snapped), direction.y, direction.Length() * std::sin(snapped)};
}

/// The columns or rows from one coordinate to another, cut off one step beyond either end of the grid.
struct Stride {
    // `end` lies one step past the last index, so loops compare with != in either direction. With
    // 10 columns, going from column 2 to column 1000 gives first 2, step 1 and end 11; going from
    // 5 to 2 gives step -1 and end 1. The clamp keeps far coordinates from causing long loops.
    Stride(const TileData& grid, double from, double to, int32_t count)
        : first(std::clamp(grid.Index(from), -1, count)) {
        const int32_t last = std::clamp(grid.Index(to), -1, count);
        step = last >= first ? 1 : -1;
        end = last + step;
    }

    int32_t first, step, end;
};

/// The point of a tile's outline that the segment reaches first.
std::optional<NVec> FirstCrossing(double size, int32_t row, int32_t col, const NVec& from, const NVec& to) {
    const NVec origin{col * size, 0, row * size};
    const std::array<NVec, 4> corners{origin, origin + NVec{size, 0, 0}, origin + NVec{size, 0, size},
                                      origin + NVec{0, 0, size}};
    std::optional<NVec> crossing;
    double earliest = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The corners follow the outline, and the remainder joins the last one to the first.
        const NVec &p = corners[i], &q = corners[(i + 1) % corners.size()];
        double s, u;
        if (Intersect(from, to, p, q, s, u) && (!crossing || s < earliest)) {
            crossing = p + (q - p) * u;
            earliest = s;
        }
    }
    return crossing;
}

NVec StopShortOf(const TileData& grid, int32_t blocked, const NVec& crossing, const NVec& from) {
    constexpr double kMargin = 0.1;
    const NVec back = from - crossing;
    // A start within the margin stops at the crossing itself, since backing off the full margin
    // would put the point behind the start.
    const NVec stop = back.Length() > kMargin ? crossing + back.Unit() * kMargin : crossing;
    const int32_t start = grid.Id(from);
    // A start off the grid counts as layer 0. The subtraction is done in 64 bits because two int32
    // layers can differ by more than an int32 holds.
    const int64_t rise = int64_t{grid.cells[blocked].layer} - (start < 0 ? 0 : grid.cells[start].layer);
    return stop.Tagged(static_cast<int32_t>(rise));
}

}  // namespace

std::optional<NVec> TilePush(const TileData& grid, const NVec& pos, const NVec& direction, double length) {
    constexpr double kLeastComponent = 1e-4;
    const NVec snapped = Quantize(direction);
    const NVec target = pos + snapped * length;
    const NVec alongX{target.x, pos.y, pos.z}, alongZ{pos.x, pos.y, target.z};
    if (grid.Pass(target)) return target;
    // The cosine of a right angle comes out as a tiny number, not 0. Without the threshold, a push
    // straight along z could succeed here while going nowhere.
    if (std::abs(snapped.x) > kLeastComponent && grid.Pass(alongX)) return alongX;
    if (std::abs(snapped.z) > kLeastComponent && grid.Pass(alongZ)) return alongZ;
    return std::nullopt;
}

// Scans the rectangle of tiles between the two points, starting at `from`. A segment runs one way
// on each axis, so the scan meets the tiles it crosses in the order it reaches them, and the first
// hit is the answer.
std::optional<NVec> TileBlock(const TileData& grid, const NVec& from, const NVec& to) {
    const Stride cols(grid, from.x, to.x, grid.cols), rows(grid, from.z, to.z, grid.rows);
    for (int32_t col = cols.first; col != cols.end; col += cols.step) {
        for (int32_t row = rows.first; row != rows.end; row += rows.step) {
            const int32_t id = grid.Id(row, col);
            // Places off the grid do not block.
            if (id < 0 || grid.Pass(id)) continue;
            if (const auto crossing = FirstCrossing(grid.size, row, col, from, to)) {
                return StopShortOf(grid, id, *crossing, from);
            }
        }
    }
    return std::nullopt;
}

bool TileScreen(const TileData& grid, const NVec& pos, const NVec& direction, double length, NVec& point) {
    point = pos + direction * length;
    if (grid.Pass(point)) return true;

    const double norm = direction.Length();
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. A zero
    // direction skips the division.
    const double base = norm == 0 ? 0 : Degrees(std::acos(std::clamp(direction.z / norm, -1.0, 1.0)));
    for (int offset = 30; offset < 360; offset += 30) {
        const double sine = std::sin(Radians(base + offset)), cosine = std::cos(Radians(base + offset));
        point = {pos.x + length * (sine * direction.z - cosine * direction.x), pos.y,
                 pos.z + length * (sine * direction.x + cosine * direction.z)};
        if (grid.Pass(point) && !TileBlock(grid, pos, point)) return true;
    }
    return false;
}

}  // namespace tarnvek::Nav
