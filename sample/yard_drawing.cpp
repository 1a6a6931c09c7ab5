/*
 * Turns the plan and the state of the world into one flat-coloured mesh. FillMesh paints from back
 * to front: ground, grid, walls, paths, then walkers. Its shapes come down to quads from Box and
 * triangles from Triangle, which sees to the winding. ToLocal is the one mapping from yard to
 * rectangle; labels and clicks use it as well, so a change to it moves them along with the
 * picture.
 */
#include "sample/yard_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/canvas/vertex_stream.h"
#include "sample/yard.h"
#include "sample/yard_layout.h"
#include "sample/yard_world.h"

// How the yard looks: ground, walls, each walker's path ahead, and the walkers as discs with a facing mark.
using namespace platform;

namespace yard {

// Fits the whole plan into the area with square cells and centres it; yard z becomes local y, and
// height is ignored. An area of 600 by 300 at (0, 0) with a plan of 20 by 15 cells gives a scale
// of min(30, 20) = 20 and a left margin of (600 - 400) / 2 = 100, so yard point (5, 2) lands at
// (200, 40). `scale` is only written, never read.
Vector2 ToLocal(const Rect& area, cpp_vector3 p, float& scale) {
    const float cols = static_cast<float>(kPlan[0].size()), rows = static_cast<float>(kPlan.size());
    scale = std::min(area.width / cols, area.height / rows);
    const float ox = area.x + (area.width - cols * scale) / 2, oy = area.y + (area.height - rows * scale) / 2;
    return {ox + p.x * scale, oy + p.z * scale};
}

namespace {

Color32 Shade(Color color, float alpha = 1) {
    // Adding a half before the cast rounds to the nearest step: 0.5 gives 128, where plain
    // truncation would give 127.
    const auto c = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return Color32(c(color.r), c(color.g), c(color.b), c(color.a * alpha));
}

/// Triangles wound clockwise, as a front face runs.
void Triangle(VertexStream& stream, Vector2 a, Vector2 b, Vector2 c, Color32 color) {
    // A positive cross product means counter-clockwise. For (0, 0), (1, 0), (0, 1) it is 1, so the
    // last two are swapped; callers may thus pass corners in either order.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0) std::swap(b, c);
    // Indices count through the whole stream, so the first is taken before the corners are added.
    const int32_t first = stream.vertexCount();
    for (const Vector2 p : {a, b, c}) stream.AddVertex(Vector3(p.x, p.y, 0), color, Vector2(0, 0));
    stream.AddTriangle(first, first + 1, first + 2);
}

void Box(VertexStream& stream, Vector2 min, Vector2 max, Color32 color) {
    stream.AddQuad(min, max, color, Vector2(0, 0), Vector2(0, 0));
}

void Line(VertexStream& stream, Vector2 a, Vector2 b, float width, Color32 color) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Too short to have a direction, and dividing by a length near zero would spoil the corners.
    if (length < 0.01f) return;
    // Half the width, square to the line: from (0, 0) to (10, 0) with width 2 it is (0, 1), so the
    // strip runs from y = -1 to y = 1.
    const Vector2 n((a.y - b.y) / length * width / 2, (b.x - a.x) / length * width / 2);
    Triangle(stream, a - n, a + n, b + n, color);
    Triangle(stream, b + n, b - n, a - n, color);
}

// A fan of separate triangles, each with its own three vertices: 28 segments cost 84.
void Disc(VertexStream& stream, Vector2 centre, float radius, Color32 color, int segments = 28) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        Triangle(stream, centre, centre + Vector2(std::cos(a0), std::sin(a0)) * radius,
                 centre + Vector2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

}  // namespace

void YardView::FillMesh(VertexStream& stream) {
    const Rect area = GetPixelAdjustedRect();
    float scale = 0;
    const Vector2 low = ToLocal(area, {0, 0, 0, -1}, scale);
    const Vector2 high = low + Vector2(static_cast<float>(kPlan[0].size()), static_cast<float>(kPlan.size())) * scale;
    Box(stream, low, high, Shade(Color(0.105f, 0.115f, 0.14f)));
    const Color32 grid = Shade(Color(0.14f, 0.155f, 0.19f));
    // Every second cell, starting at 2 so that no line falls on the left edge. Walls are drawn
    // later and cover the grid.
    for (size_t col = 2; col < kPlan[0].size(); col += 2) {
        Line(stream, low + Vector2(static_cast<float>(col) * scale, 0),
             Vector2(low.x + static_cast<float>(col) * scale, high.y), 1, grid);
    }
    for (size_t row = 2; row < kPlan.size(); row += 2) {
        Line(stream, low + Vector2(0, static_cast<float>(row) * scale),
             Vector2(high.x, low.y + static_cast<float>(row) * scale), 1, grid);
    }
    const Color32 wall = Shade(Color(0.38f, 0.41f, 0.48f));
    for (size_t row = 0; row < kPlan.size(); ++row) {
        for (size_t col = 0; col < kPlan[row].size(); ++col) {
            if (kPlan[row][col] != '#') continue;
            const Vector2 corner = low + Vector2(static_cast<float>(col), static_cast<float>(row)) * scale;
            Box(stream, corner, corner + Vector2(scale, scale), wall);
        }
    }
    // Ground and walls need only the plan, so they show while the assets load and after a failed
    // load.
    if (!world_ || !world_->ready) return;
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        if (!mover.moving) continue;
        const Color32 trail = Shade(mover.color, 0.55f);
        Vector2 from = ToLocal(area, world_->agents[i].pos, scale);
        // Starts from where the walker is now and skips the corners before `next`: with four
        // corners and `next` at 2, it draws walker to corner 2, then 2 to 3.
        for (size_t corner = mover.next; corner < mover.path.size(); ++corner) {
            const Vector2 to = ToLocal(area, mover.path[corner], scale);
            Line(stream, from, to, 2.5f, trail);
            from = to;
        }
        // The goal's cross stays 12 units wide at any scale.
        const Vector2 goal = ToLocal(area, mover.goal, scale);
        Line(stream, goal - Vector2(6, 6), goal + Vector2(6, 6), 2.5f, trail);
        Line(stream, goal - Vector2(6, -6), goal + Vector2(6, -6), 2.5f, trail);
    }
    // A second pass, so that no walker's path lies over another's disc.
    for (size_t i = 0; i < world_->movers.size(); ++i) {
        const Mover& mover = world_->movers[i];
        const Vector2 at = ToLocal(area, world_->agents[i].pos, scale);
        const float radius = kRadius * scale;
        // A dark disc 2 units larger goes underneath and shows as an outline.
        Disc(stream, at, radius + 2, Shade(Color(0.05f, 0.055f, 0.07f)));
        Disc(stream, at, radius, Shade(mover.color));
        const Vector2 ahead(std::cos(mover.facing), std::sin(mover.facing));
        // `ahead` turned a quarter counter-clockwise. The mark's tip lies at 0.95 of the radius
        // and its base at 0.2, so it stays within the disc.
        const Vector2 side(-ahead.y, ahead.x);
        Triangle(stream, at + ahead * (radius * 0.95f), at + ahead * (radius * 0.2f) + side * (radius * 0.45f),
                 at + ahead * (radius * 0.2f) - side * (radius * 0.45f), Shade(Color(0.07f, 0.08f, 0.1f)));
    }
}

}  // namespace yard
