#pragma once

// What the yard's content writer and the yard's game code agree on: the catalogue paths of its three files, the
// ground plan the nav mesh is made from, and the game's codes of its behaviour-tree nodes.

#include <array>
#include <cstdint>
#include <string_view>

namespace yard {

/// Catalogue paths, and the files that the content writer puts beside content.json for keln-pack.
inline constexpr std::string_view kMachineFile = "Assets/Res/Yard/walkers.bytes";
inline constexpr std::string_view kTreeFile = "Assets/Res/Yard/warden.bytes";
inline constexpr std::string_view kNavFile = "Assets/Res/Yard/ground.bytes";

/// The controller that the walkers run, and the tree that the warden runs.
inline constexpr std::string_view kController = "walker";
inline constexpr std::string_view kTree = "warden";

/// The yard seen from above, one character a square metre: '.' open ground, '#' a wall. The first row lies at z = 0,
/// the first column at x = 0.
inline constexpr std::array<std::string_view, 14> kPlan = {
    "..........................", "..........................", "...########......######...",
    "..........#...........#...", "..........#...........#...", "...#......#....####...#...",
    "...#...........#..........", "...#...........#..........", "...#####.......#....#####.",
    "...............#..........", ".......#######.#..........", "..........................",
    "..........................", "..........................",
};

/// The game's codes of the tree nodes. Their fields: Sequence none; Guard (repeats its child until it fails) none;
/// Post float x, float z; Pause float seconds.
inline constexpr int32_t kTreeRoot = 1, kTreeSequence = 2, kTreeGuard = 3, kTreePost = 4, kTreePause = 5;

}  // namespace yard
