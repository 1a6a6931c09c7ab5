#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace keln {

/// The mean download rate, in bytes per second, over the last eight samples taken at least 0.3 s of unscaled time
/// apart. For script code. Main thread.
class DownloadSpeed {
public:
    static constexpr int32_t CACHE_SIZE = 8;
    static constexpr float INTERVAL = 0.3f;

    /// `byteTotal` is not used.
    void Update(float byteLoaded, float byteTotal);
    /// Leaves the slot index where it was.
    void Clear();

    float speed = 0;

private:
    std::array<float, CACHE_SIZE> _speeds{};
    // In double: after a day of running, seconds since the start in single precision are 8 ms apart.
    double _prevtime = -1;
    float _prevLoaded = 0;
    int32_t _currentIndex = 0;
};

/// A file that might be rotated, for script code. It never is.
class FileRotate {
public:
    explicit FileRotate(std::string file) : _file(std::move(file)) {}

    /// Whether the file exists.
    bool TryRotate() const;
    void Rotate() {}

private:
    std::string _file;
};

}  // namespace keln
