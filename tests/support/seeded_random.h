#pragma once

#include <cstdint>
#include <random>

namespace support {

/// Random numbers that are the same on every machine, which the standard distributions do not promise.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}

    /// From 0 to `bound` - 1.
    int Below(size_t bound) { return static_cast<int>(engine_() % bound); }

    float Between(float low, float high) {
        return low + (high - low) * (static_cast<float>(engine_() >> 8) * 0x1p-24f);
    }

private:
    std::mt19937 engine_;
};

}  // namespace support
