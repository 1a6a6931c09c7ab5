/*
 * Turns frame counts into a smoothed rate: a sample closes once at least two half seconds have
 * passed, and every call returns the mean of the ring of samples.
 */
#include "framework/runtime/ticker/fps_calculate.h"

#include "framework/foundation/vocabulary.h"
#include "platform/core/numeric.h"
#include "platform/device/clock.h"

namespace keln {

float FpsCalculate::MoveNext() {
    ++_frames;
    const auto now = static_cast<float>(Clock::realTime());
    const float halves = (now - _prevtime) * 2;
    const auto h = SaturatingCast<int32_t>(static_cast<double>(halves));
    if (h >= 101) {
        _prevtime = now;
    } else if (h >= 2) {
        // 80 frames in 1.6 s give h = 3, so 1.5 s and a sample of about 53.3; 0.1 s carries over.
        const float seconds = static_cast<float>(h) * 0.5f;
        _array[static_cast<size_t>(_fpsIndex)] = static_cast<float>(_frames) / seconds;
        _frames = 0;
        // The rest of a half second carries into the next window.
        _prevtime += seconds;
        _fpsIndex = (_fpsIndex + 1) % static_cast<int32_t>(_array.size());
    }
    float sum = 0;
    for (const float sample : _array) sum += sample;
    // 0.125 is 1/8, one over the length of _array.
    return sum * 0.125f;
}

}  // namespace keln
