#include <chrono>

#include "native/tarnvek.h"

int64_t cpp_get_cpu_tick() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}
