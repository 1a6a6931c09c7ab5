#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "native/tarnvek.h"
#include "tests/support/chunk_writer.h"
#include "tests/support/ground_plan.h"
#include "tests/support/path_buffer.h"

namespace support {

constexpr int16_t kAllPhysics =
    PhysicMode::UseGravity | PhysicMode::UseGeometry | PhysicMode::UseCollide | PhysicMode::UseRvo;

/// Makes nav-mesh files. Draw the ground, fill in the fields that matter, and call `Build`, which works out the edges.
///
///     NavMeshBuilder mesh(GroundPlan{{"..#..",
///                                     "..#.."}});
///     mesh.AddJump(7, {At(1.5f, 1), At(3.5f, 1)});
///     const std::vector<uint8_t> file = mesh.Build();
struct NavMeshBuilder {
    struct Triangle {
        std::array<int16_t, 3> corners;
        uint8_t terrain = TerrainMode::Passable;
        uint8_t layer = 0;
    };

    struct JumpPoint {
        cpp_vector3 pos;
        AnimSet forward{}, backward{};
    };

    struct Jump {
        int16_t id = 0;
        float radius = 0.5f;
        int16_t type = 0;
        /// 1 forward, 2 backward.
        int16_t policy = 3;
        int16_t from = 0, to = 0;
        std::vector<JumpPoint> points;
    };

    struct HeightMap {
        int16_t cols, rows;
        /// The height of the byte 255, and the edge length of a cell.
        float scale, cellSize;
        std::vector<uint8_t> heights;
    };

    NavMeshBuilder() = default;

    /// Two triangles for each cell but the holes, row by row, and an obstacle around each building. The first of the
    /// two lies at the cell's low x and high z, the second at its high x and low z.
    explicit NavMeshBuilder(const GroundPlan& plan, int32_t pmode = 0);

    /// The index of the vertex at this position, which is added if it is new.
    int16_t Vertex(cpp_vector3 pos);

    /// Wound so that its normal points up, whichever way the corners are given.
    void AddTriangle(cpp_vector3 a, cpp_vector3 b, cpp_vector3 c, uint8_t terrain = 0, uint8_t layer = 0);

    /// The triangles abc and acd.
    void AddQuad(cpp_vector3 a, cpp_vector3 b, cpp_vector3 c, cpp_vector3 d, uint8_t terrain = 0, uint8_t layer = 0);

    /// Read only when `pmode` has UseRvo.
    void AddObstacle(const std::vector<cpp_vector3>& outline);

    /// The reference lasts until the next jump is added.
    Jump& AddJump(int16_t id, const std::vector<cpp_vector3>& points);

    /// The chunks in file order, as far as they are needed; a test may spoil one before it calls `Assemble`.
    std::vector<ChunkWriter> Chunks() const;
    std::vector<uint8_t> Assemble(const std::vector<ChunkWriter>& chunks) const;
    std::vector<uint8_t> Build() const { return Assemble(Chunks()); }

    int32_t pmode = 0;
    std::vector<cpp_vector3> vertices;
    std::vector<Triangle> triangles;
    std::vector<Jump> jumps;
    std::vector<std::vector<int16_t>> obstacles;
    /// The minimum and the maximum. A height map needs them, and gets those of the vertices when they are not set.
    std::optional<std::array<cpp_vector3, 2>> bounds;
    std::optional<HeightMap> heightMap;

private:
    std::map<std::array<float, 3>, int16_t> vertexIndices_;
};

/// An agent of radius 0.5 and speed 2 that looks 5 units and 2 seconds ahead for others, 2 and 0.5 for obstacles.
cpp_agent MakeAgent(int64_t id, cpp_vector3 pos, int16_t mode = kAllPhysics);

/// Readies an agent of `MakeAgent` for its next step: points it at `goal`, and restores the fields that a step
/// overwrites with results. Returns the flat distance that is left.
float SteerAgent(cpp_agent& agent, cpp_vector3 goal, int16_t mode = kAllPhysics);

}  // namespace support
