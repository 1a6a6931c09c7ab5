#pragma once

/// The whole surface of libtarnvek: navigation, package reads, deflate, rectangle packing and the word filter.
///
/// Entry points have C linkage and answer with status codes. Texts are UTF-8 and end with a zero byte unless a size
/// travels beside them. A handle is a pointer-sized integer; 0 never names anything.

#include <cstdint>

#define TARNVEK_API extern "C" __attribute__((visibility("default")))

/// Receives a log line, on the thread that produced it. Levels: 0 INFO, 1 WARN, 2 ERROR.
using CppLogCallback = void (*)(const char* message, int32_t level);

// ---------------------------------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// Files and deflate
// ---------------------------------------------------------------------------------------------------------------------

/// The UTC time in units of 100 microseconds since 1970.
TARNVEK_API int64_t cpp_get_cpu_tick();
