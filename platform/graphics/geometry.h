#pragma once

#include <cstdint>
#include <span>

#include "platform/math/color.h"

namespace platform {

/// What nearly every vertex consists of.
struct Vertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;

    bool operator==(const Vertex&) const = default;
};

/// The rest, which is kept only where some vertex has a use for it.
struct VertexExtra {
    Vector2 uv0zw;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;
    Vector3 normal;
    Vector4 tangent;

    bool operator==(const VertexExtra&) const = default;
};

/// A view of triangles that someone else owns. Seen from its front, a triangle runs clockwise.
struct Geometry {
    std::span<const Vertex> vertices{};
    /// May be shorter than `vertices`: the vertices past its end have zeros.
    std::span<const VertexExtra> extras{};
    /// Three for each triangle, all below the number of vertices.
    std::span<const uint32_t> indices{};
    /// Stands for exactly these contents, so that what has not changed is neither merged nor uploaded again. The owner
    /// takes a `NewRevision` after each change. 0 promises nothing.
    uint64_t revision = 0;

    /// Never 0 and never the same twice. Main thread only.
    static uint64_t NewRevision();
};

}  // namespace platform
