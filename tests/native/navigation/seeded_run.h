#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

/// What every processor must compute alike: seeded paths over a town's nav mesh and tile grid, and the steps of a crowd
/// with bullets on each. determinism_test.cpp holds its digests; nav_seeded_run prints it whole, for a run on another
/// processor to be compared with (docs/arm64.md).
namespace navigation_test {

/// Receives each record of the run in turn: "mesh path N" and "grid path N" (N from 0 to 199, the two interleaved)
/// with the path's bytes, then "mesh crowd step N" and after them "grid crowd step N" (N from 0 to 39) with the
/// position and velocity of every agent after the step, and the position, triangle and stop of every bullet.
using SeededRecord = std::function<void(const std::string& name, std::span<const uint8_t> bytes)>;

/// Runs it. Throws std::runtime_error when a scene does not load or a call fails.
void SeededRun(const SeededRecord& record);

}  // namespace navigation_test
