#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "native/tarnvek.h"
#include "tests/support/seeded_random.h"

namespace support {

/// A point or direction on the ground, with no hint.
inline cpp_vector3 At(float x, float z) { return {x, 0, z, -1}; }

/// A point or direction in space, with no hint.
inline cpp_vector3 At(float x, float y, float z) { return {x, y, z, -1}; }

/// A map drawn in square cells, from which NavMeshBuilder and TileGridBuilder make scenes, and against which their
/// answers can be judged. The first row lies at z = 0 and the first column at x = 0.
///
///     '.'  open ground, layer 0
///     '#'  blocked, layer 1; a digit is blocked and of that layer
///     ' '  a hole in a mesh; blocked, layer 0, on a tile grid
struct GroundPlan {
    static GroundPlan Field(int cols, int rows, float cellSize = 1);

    /// A square field with up to `buildings` rectangular buildings, 2 to 5 cells a side, that never touch each other.
    static GroundPlan Town(int cells, float cellSize, int buildings, uint32_t seed);

    /// A maze of `rooms` by `rooms` single-cell rooms with one way between any two. Then `changes` random walls or
    /// doors trade places, which makes loops and cuts some rooms off.
    static GroundPlan Maze(int rooms, int changes, uint32_t seed, float cellSize = 1);

    int cols() const { return static_cast<int>(cells.front().size()); }
    int rows() const { return static_cast<int>(cells.size()); }

    /// False off the plan.
    bool IsOpen(int col, int row) const;

    /// Whether the whole flat segment lies on open ground or along its outline.
    bool IsWalkable(cpp_vector3 from, cpp_vector3 to) const;

    /// Whether a flood fill across the sides of open cells gets from one point's cell to the other's.
    bool Connects(cpp_vector3 from, cpp_vector3 to) const;

    cpp_vector3 RandomOpenPoint(SeededRandom& random) const;

    /// The blocked cells, merged into rectangles.
    std::vector<cpp_rect> Buildings() const;

    std::vector<std::string> cells;
    float cellSize = 1;
};

/// The terrain and the layer that a character of a plan stands for.
uint8_t TerrainOf(char cell);
uint8_t LayerOf(char cell);

}  // namespace support
