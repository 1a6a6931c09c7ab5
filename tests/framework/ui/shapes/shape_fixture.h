#pragma once

#include <cmath>
#include <numbers>

#include "tests/framework/ui/images/image_fixture.h"

namespace keln {

/// Shape images on the sprite fixture's canvas, and the measures their meshes are judged by.
class ShapeFixture : public ImageFixture {
protected:
    /// The area the triangles cover, each counted whichever way it runs.
    static double MeshArea(const VertexStream& mesh) {
        double area = 0;
        const auto indices = mesh.indices();
        for (size_t at = 0; at + 2 < indices.size(); at += 3) {
            const Vector2 a = mesh.GetVertex(static_cast<int32_t>(indices[at])).position.xy();
            const Vector2 b = mesh.GetVertex(static_cast<int32_t>(indices[at + 1])).position.xy();
            const Vector2 c = mesh.GetVertex(static_cast<int32_t>(indices[at + 2])).position.xy();
            area += std::abs((static_cast<double>(b.x) - a.x) * (c.y - a.y) -
                             (static_cast<double>(c.x) - a.x) * (b.y - a.y)) /
                    2;
        }
        return area;
    }
    /// `sectors` of the regular polygon of `edges` corners on a circle of `radius`.
    static double Sectors(int sectors, int edges, double radius) {
        return sectors * radius * radius * std::sin(2 * std::numbers::pi / edges) / 2;
    }
    static int TriangleCount(const VertexStream& mesh) { return mesh.indexCount() / 3; }
};

}  // namespace keln
