#pragma once

#include <cstdint>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The process's memory counters as text, for scripts that watch memory while the game runs. Main thread.
namespace MemProfile {

inline constexpr int32_t INDENT_WIDTH = 4;
inline constexpr int64_t KB = 1024;
inline constexpr int64_t MB = 1048576;

/// The five counter lines at indent 0.
std::string Sample();
/// Appends "name : n.n M" and a line feed for each counter, each after `indent` × 4 spaces.
void SampleMemory(std::string& sb, int32_t indent);

}  // namespace MemProfile
}  // namespace keln
