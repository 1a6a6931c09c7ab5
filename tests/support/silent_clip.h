#pragma once

#include <cstring>
#include <vector>

#include "platform/media/audio_clip.h"

namespace support {

/// A wave file of a tenth of a second of silence: 8,000 samples a second of 16 bits, one channel.
inline std::vector<uint8_t> SilentWave() {
    constexpr uint32_t data = 1600;
    std::vector<uint8_t> file(44 + data, 0);
    const auto put = [&](size_t at, uint32_t value, size_t width) { std::memcpy(&file[at], &value, width); };
    std::memcpy(&file[0], "RIFF", 4);
    put(4, 36 + data, 4);
    std::memcpy(&file[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 8000, 4);
    put(28, 16000, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(&file[36], "data", 4);
    put(40, data, 4);
    return file;
}

/// `SilentWave`, decoded.
inline platform::Ref<platform::AudioClip> SilentClip() { return platform::AudioClip::Decode(SilentWave()); }

}  // namespace support
