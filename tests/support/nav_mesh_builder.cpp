/*
 * Turns a mesh description into the bytes of a nav-mesh file. Triangles, obstacles and ground
 * plans enter through Vertex, which gives equal positions one shared index, and the edges depend
 * on that sharing: they are worked out from the corner indices alone when Chunks runs. Chunks
 * writes each section with its own writer, and Assemble puts the header in front of them. The two
 * agent functions at the end stand apart from the builder and prepare an agent for successive
 * simulation steps.
 */
#include "tests/support/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace support {
namespace {

constexpr uint32_t kMagic = 0xAB6886BA;
// Shared by MakeAgent and SteerAgent, so that an agent is restored to the value it began with.
constexpr float kTimeHorizon = 2;

// The count takes 32 bits here, whereas ObstacleChunk writes 16-bit counts.
template <typename Records>
ChunkWriter Counted(const Records& records) {
    return ChunkWriter().Put(static_cast<int32_t>(records.size()));
}

ChunkWriter VertexChunk(const NavMeshBuilder& mesh) {
    ChunkWriter chunk = Counted(mesh.vertices);
    for (const cpp_vector3& v : mesh.vertices) chunk.Put(v.x, v.y, v.z);
    return chunk;
}

ChunkWriter TriangleChunk(const NavMeshBuilder& mesh) {
    ChunkWriter chunk = Counted(mesh.triangles);
    for (const auto& triangle : mesh.triangles) chunk.Put(triangle.corners, triangle.terrain, triangle.layer);
    return chunk;
}

/// Every edge runs from its lower vertex index to its higher. A triangle whose normal points up lies on the right of
/// each of its own sides.
ChunkWriter EdgeChunk(const NavMeshBuilder& mesh) {
    // -1 stays where no triangle lies on that side, as on the rim of the mesh.
    struct Sides {
        int16_t left = -1, right = -1;
    };
    // The map merges the two triangles' views of a shared side into one record, and its sorted
    // keys fix the order of the edges in the file.
    std::map<std::pair<int16_t, int16_t>, Sides> edges;
    for (size_t id = 0; id < mesh.triangles.size(); ++id) {
        for (int slot = 0; slot < 3; ++slot) {
            const int16_t from = mesh.triangles[id].corners[slot], to = mesh.triangles[id].corners[(slot + 1) % 3];
            // A side that runs from lower to higher index has its triangle on the right; run the
            // other way, the same edge has it on the left. For triangles {0,1,2} and {0,2,3}, side
            // 2-0 of the first sets left = 0 and side 0-2 of the second sets right = 1, which
            // gives the record 0, 2, 0, 1.
            Sides& sides = edges[std::minmax(from, to)];
            (from < to ? sides.right : sides.left) = static_cast<int16_t>(id);
        }
    }
    ChunkWriter chunk = Counted(edges);
    for (const auto& [ends, sides] : edges) chunk.Put(ends.first, ends.second, sides.left, sides.right);
    return chunk;
}

// Each jump gets a nested chunk. The number of its points is not written, and both animation sets
// of a point go in with all their phases even when enabled is 0.
ChunkWriter JumpChunk(const NavMeshBuilder& mesh) {
    ChunkWriter chunk = Counted(mesh.jumps);
    for (const auto& jump : mesh.jumps) {
        ChunkWriter link;
        link.Put(jump.id, jump.radius, jump.type, jump.policy, jump.from, jump.to);
        for (const auto& point : jump.points) {
            link.Put(point.pos.x, point.pos.y, point.pos.z);
            for (const AnimSet& set : {point.forward, point.backward}) {
                link.Put(set.enabled);
                for (const auto& phase : set.phases) link.Put(phase.hash, phase.mode, phase.duration, phase.loop);
            }
        }
        chunk.PutChunk(link);
    }
    return chunk;
}

ChunkWriter ObstacleChunk(const NavMeshBuilder& mesh) {
    ChunkWriter chunk;
    chunk.Put(static_cast<int16_t>(mesh.obstacles.size()));
    for (const auto& outline : mesh.obstacles) {
        ChunkWriter polygon;
        polygon.Put(static_cast<int16_t>(outline.size()));
        for (const int16_t vertex : outline) polygon.Put(vertex);
        chunk.PutChunk(polygon);
    }
    return chunk;
}

ChunkWriter BoundsChunk(const NavMeshBuilder& mesh) {
    cpp_vector3 low{}, high{};
    for (const cpp_vector3& v : mesh.vertices) {
        low = At(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
        high = At(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
    }
    ChunkWriter chunk;
    for (const cpp_vector3& v : mesh.bounds.value_or(std::array{low, high})) chunk.Put(v.x, v.y, v.z);
    return chunk;
}

// Writes no count of the heights and does not compare their number with cols and rows.
ChunkWriter HeightChunk(const NavMeshBuilder::HeightMap& map) {
    ChunkWriter chunk;
    chunk.Put(map.cols, map.rows, map.scale, map.cellSize);
    for (const uint8_t height : map.heights) chunk.Put(height);
    return chunk;
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(const GroundPlan& plan, int32_t pmode) : pmode(pmode) {
    const auto corner = [&plan](int col, int row) { return At(col * plan.cellSize, row * plan.cellSize); };
    for (int row = 0; row < plan.rows(); ++row) {
        for (int col = 0; col < plan.cols(); ++col) {
            const char cell = plan.cells[row][col];
            if (cell == ' ') continue;
            // Going round the cell from its low corner, along z first, already matches the winding
            // that AddTriangle wants, so it swaps nothing here and the vertex numbers follow this
            // order.
            AddQuad(corner(col, row), corner(col, row + 1), corner(col + 1, row + 1), corner(col + 1, row),
                    TerrainOf(cell), LayerOf(cell));
        }
    }
    for (const auto& [x, z, w, h] : plan.Buildings()) {
        // AddObstacle keeps the order of the corners as given; unlike a triangle, an outline is
        // not rewound.
        AddObstacle({At(x, z), At(x + w, z), At(x + w, z + h), At(x, z + h)});
    }
}

int16_t NavMeshBuilder::Vertex(cpp_vector3 pos) {
    // The current size is offered as the index. If the position is known, insert changes nothing
    // and entry still holds the old index. Positions match only when their floats compare equal,
    // so corners that differ by a rounding error become separate vertices and their triangles
    // share no edge. Indices are 16-bit, which limits a mesh to 32768 vertices.
    const auto [entry, isNew] = vertexIndices_.insert({{pos.x, pos.y, pos.z}, static_cast<int16_t>(vertices.size())});
    if (isNew) vertices.push_back(pos);
    return entry->second;
}

void NavMeshBuilder::AddTriangle(cpp_vector3 a, cpp_vector3 b, cpp_vector3 c, uint8_t terrain, uint8_t layer) {
    // Compares the turn from ab to ac in the xz plane. For a (0,0), b (1,0), c (1,1), given as
    // (x,z), 1 * 1 > 0 * 1 holds, so b and c change places. EdgeChunk relies on this winding when
    // it chooses left or right.
    if ((b.x - a.x) * (c.z - a.z) > (b.z - a.z) * (c.x - a.x)) std::swap(b, c);
    triangles.push_back({{Vertex(a), Vertex(b), Vertex(c)}, terrain, layer});
}

void NavMeshBuilder::AddQuad(cpp_vector3 a, cpp_vector3 b, cpp_vector3 c, cpp_vector3 d, uint8_t terrain,
                             uint8_t layer) {
    AddTriangle(a, b, c, terrain, layer);
    AddTriangle(a, c, d, terrain, layer);
}

void NavMeshBuilder::AddObstacle(const std::vector<cpp_vector3>& outline) {
    auto& polygon = obstacles.emplace_back();
    for (const cpp_vector3& point : outline) polygon.push_back(Vertex(point));
}

NavMeshBuilder::Jump& NavMeshBuilder::AddJump(int16_t id, const std::vector<cpp_vector3>& points) {
    Jump& jump = jumps.emplace_back();
    jump.id = id;
    // Only the position is set, so both animation sets stay disabled until the caller fills them
    // in through the returned reference.
    for (const cpp_vector3& point : points) jump.points.push_back({point});
    return jump;
}

std::vector<ChunkWriter> NavMeshBuilder::Chunks() const {
    std::vector<ChunkWriter> chunks{VertexChunk(*this), TriangleChunk(*this), EdgeChunk(*this), JumpChunk(*this),
                                    ObstacleChunk(*this)};
    // A height map brings the bounds along even when none were set, and they come before it.
    if (bounds || heightMap) chunks.push_back(BoundsChunk(*this));
    if (heightMap) chunks.push_back(HeightChunk(*heightMap));
    return chunks;
}

std::vector<uint8_t> NavMeshBuilder::Assemble(const std::vector<ChunkWriter>& chunks) const {
    ChunkWriter file;
    file.Put(kMagic, /*reserved*/ uint8_t{0}, /*version*/ int32_t{1}, /*layer*/ int16_t{0}, pmode);
    for (const ChunkWriter& chunk : chunks) file.PutChunk(chunk);
    return file.bytes;
}

cpp_agent MakeAgent(int64_t id, cpp_vector3 pos, int16_t mode) {
    return {.id = id,
            .triangle = -1,
            .weight = 1,
            .radius = 0.5f,
            .maxSpeed = 2,
            .mode = mode,
            .pos = pos,
            .velocity = At(0, 0),
            .prefVelocity = At(0, 0),
            .neighborDistance = 5,
            .timeHorizon = kTimeHorizon,
            .timeHorizonObst = 0.5f,
            .obstDistance = 2};
}

float SteerAgent(cpp_agent& agent, cpp_vector3 goal, int16_t mode) {
    const float dx = goal.x - agent.pos.x, dz = goal.z - agent.pos.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The wanted speed is maxSpeed from one unit away and beyond, and falls in proportion to the
    // distance below that. With maxSpeed 2, an offset of (6, 8) gives distance 10, scale 0.2 and
    // velocity (1.2, 1.6); at distance 0.5 the speed is 1. The floor of 1 also avoids a division
    // by zero at the goal.
    const float scale = agent.maxSpeed / std::max(distance, 1.0f);
    agent.prefVelocity = At(dx * scale, dz * scale);
    agent.mode = mode;
    agent.timeHorizon = kTimeHorizon;
    return distance;
}

}  // namespace support
