/*
 * Turns a running byte count into a smoothed rate through a ring of samples, and offers a plain
 * file existence test.
 */
#include "framework/runtime/net/download_speed.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "platform/device/frame_time.h"

namespace keln {

void DownloadSpeed::Update(float byteLoaded, float) {
    const double now = platform::Time::unscaledTime();
    // The first update takes a sample at once.
    if (_prevtime < 0) _prevtime = now - INTERVAL - 0.00001;
    const double elapsed = now - _prevtime;
    if (elapsed >= INTERVAL) {
        // A count that fell, as when a new download starts, gives 0 rather than a negative rate.
        _speeds[_currentIndex % CACHE_SIZE] = static_cast<float>(std::max(byteLoaded - _prevLoaded, 0.0f) / elapsed);
        ++_currentIndex;
        _prevtime = now;
        _prevLoaded = byteLoaded;
    }
    // The factor is 1 / CACHE_SIZE, and unfilled slots count as 0: a first sample of 800 shows as
    // 100.
    speed = std::accumulate(_speeds.begin(), _speeds.end(), 0.0f) * 0.125f;
}

void DownloadSpeed::Clear() {
    speed = 0;
    _prevtime = -1;
    _prevLoaded = 0;
    _speeds.fill(0);
}

bool FileRotate::TryRotate() const {
    std::error_code error;
    return std::filesystem::exists(_file, error);
}

}  // namespace keln
