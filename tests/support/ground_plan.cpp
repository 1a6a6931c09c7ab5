/*
 * Generates plans as rows of characters and answers geometric questions by reading those
 * characters back. Cells are indexed row first, with x giving the column and z the row. Lookups
 * that may leave the plan go through `IsOpen`, whose bounds check lets the searches step over the
 * edge.
 */
#include "tests/support/ground_plan.h"

#include <array>
#include <cmath>
#include <utility>

namespace support {
namespace {

using Cell = std::pair<int, int>;
constexpr std::array<Cell, 4> kSides{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

// Rounding down keeps points left of or below the plan outside it: -0.5 gives cell -1, where a
// plain cast would give 0.
Cell CellOf(const GroundPlan& plan, double x, double z) {
    return {static_cast<int>(std::floor(x / plan.cellSize)), static_cast<int>(std::floor(z / plan.cellSize))};
}

// A point on an outline borders several cells, so one open cell among four nearby probes is
// enough. With cells of size 1, x = 2 probes columns 1 and 2.
bool TouchesOpenCell(const GroundPlan& plan, double x, double z) {
    constexpr double kSlack = 1e-3;
    for (const double dx : {-kSlack, kSlack}) {
        for (const double dz : {-kSlack, kSlack}) {
            const auto [col, row] = CellOf(plan, x + dx, z + dz);
            if (plan.IsOpen(col, row)) return true;
        }
    }
    return false;
}

bool IsAllOpen(const GroundPlan& plan, int firstCol, int firstRow, int width, int depth) {
    for (int row = firstRow; row < firstRow + depth; ++row) {
        for (int col = firstCol; col < firstCol + width; ++col) {
            if (!plan.IsOpen(col, row)) return false;
        }
    }
    return true;
}

// Rooms lie two cells apart with a wall between: going right from (1, 1) opens (2, 1), then room
// (3, 1). Skipping rooms that are already open leaves exactly one way between any two. The
// recursion can get as deep as there are rooms.
void CarveFrom(GroundPlan& plan, int col, int row, SeededRandom& random) {
    plan.cells[row][col] = '.';
    const int firstSide = random.Below(kSides.size());
    for (size_t i = 0; i < kSides.size(); ++i) {
        const auto [dx, dz] = kSides[(firstSide + i) % kSides.size()];
        const int nextCol = col + 2 * dx, nextRow = row + 2 * dz;
        const bool isInside = nextCol > 0 && nextRow > 0 && nextCol < plan.cols() && nextRow < plan.rows();
        if (!isInside || plan.IsOpen(nextCol, nextRow)) continue;
        plan.cells[row + dz][col + dx] = '.';
        CarveFrom(plan, nextCol, nextRow, random);
    }
}

}  // namespace

uint8_t TerrainOf(char cell) { return cell == '.' ? TerrainMode::Passable : TerrainMode::Block; }

uint8_t LayerOf(char cell) { return cell >= '0' && cell <= '9' ? cell - '0' : cell == '#'; }

GroundPlan GroundPlan::Field(int cols, int rows, float cellSize) {
    return {std::vector(rows, std::string(cols, '.')), cellSize};
}

GroundPlan GroundPlan::Town(int cells, float cellSize, int buildings, uint32_t seed) {
    SeededRandom random(seed);
    GroundPlan plan = Field(cells, cells, cellSize);
    // The limit on attempts ends the loop on a crowded field, which then gets fewer buildings.
    for (int attempts = 100 * buildings; buildings > 0 && attempts > 0; --attempts) {
        const int col = random.Below(cells), row = random.Below(cells);
        const int width = 2 + random.Below(4), depth = 2 + random.Below(4);
        // The margin of one cell must be open too, which keeps buildings apart and, as cells off
        // the plan aren't open, away from the edge.
        if (!IsAllOpen(plan, col - 1, row - 1, width + 2, depth + 2)) continue;
        for (int i = 0; i < depth; ++i) plan.cells[row + i].replace(col, width, width, '#');
        --buildings;
    }
    return plan;
}

GroundPlan GroundPlan::Maze(int rooms, int changes, uint32_t seed, float cellSize) {
    SeededRandom random(seed);
    const int side = 2 * rooms + 1;
    GroundPlan plan{std::vector(side, std::string(side, '#')), cellSize};
    CarveFrom(plan, 1, 1, random);
    for (int i = 0; i < changes; ++i) {
        // One odd and one even index always meet at a wall between two rooms, never at the outer
        // wall. For 3 rooms, `room` is 1, 3 or 5 and `gap` 2 or 4.
        const int room = 1 + 2 * random.Below(rooms), gap = 2 + 2 * random.Below(rooms - 1);
        char& door = random.Below(2) == 0 ? plan.cells[room][gap] : plan.cells[gap][room];
        door = door == '.' ? '#' : '.';
    }
    return plan;
}

bool GroundPlan::IsOpen(int col, int row) const {
    return col >= 0 && row >= 0 && col < cols() && row < rows() && cells[row][col] == '.';
}

bool GroundPlan::IsWalkable(cpp_vector3 from, cpp_vector3 to) const {
    constexpr double kSamplesPerCell = 50;
    const double dx = to.x - from.x, dz = to.z - from.z;
    // The added one avoids dividing by zero when both points coincide.
    const double samples = std::ceil(std::hypot(dx, dz) / cellSize * kSamplesPerCell) + 1;
    for (int i = 0; i <= samples; ++i) {
        if (!TouchesOpenCell(*this, from.x + dx * i / samples, from.z + dz * i / samples)) return false;
    }
    return true;
}

bool GroundPlan::Connects(cpp_vector3 from, cpp_vector3 to) const {
    GroundPlan unvisited = *this;
    // Visited cells are blocked in the copy, so a cell that was queued twice is skipped the second
    // time. A blocked start fails even when both points share its cell.
    for (std::vector<Cell> pending{CellOf(*this, from.x, from.z)}; !pending.empty();) {
        const auto [col, row] = pending.back();
        pending.pop_back();
        if (!unvisited.IsOpen(col, row)) continue;
        if (Cell(col, row) == CellOf(*this, to.x, to.z)) return true;
        unvisited.cells[row][col] = '#';
        for (const auto& [dx, dz] : kSides) pending.emplace_back(col + dx, row + dz);
    }
    return false;
}

// Draws until it hits an open cell, so the plan must have one. The margin keeps points off cell
// outlines.
cpp_vector3 GroundPlan::RandomOpenPoint(SeededRandom& random) const {
    while (true) {
        const int col = random.Below(cols()), row = random.Below(rows());
        if (!IsOpen(col, row)) continue;
        const float x = col + random.Between(0.02f, 0.98f), z = row + random.Between(0.02f, 0.98f);
        return At(x * cellSize, z * cellSize);
    }
}

std::vector<cpp_rect> GroundPlan::Buildings() const {
    std::vector<cpp_rect> buildings;
    std::vector<std::string> rest = cells;
    for (int row = 0; row < rows(); ++row) {
        // Takes the leftmost blocked run and extends it down while the same characters repeat,
        // erasing as it goes so that no cell is counted twice. "##." above "###" gives a 2 by 2
        // rectangle, then a single cell.
        for (size_t col; (col = rest[row].find_first_not_of(". ")) != std::string::npos;) {
            const std::string front = rest[row].substr(col, rest[row].find_first_of(". ", col) - col);
            int depth = 0;
            for (; row + depth < rows() && rest[row + depth].compare(col, front.size(), front) == 0; ++depth) {
                rest[row + depth].replace(col, front.size(), front.size(), '.');
            }
            buildings.push_back({col * cellSize, row * cellSize, front.size() * cellSize, depth * cellSize});
        }
    }
    return buildings;
}

}  // namespace support
