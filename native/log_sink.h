#pragma once

#include <atomic>
#include <cstdint>

#include "native/tarnvek.h"

namespace tarnvek {

/// Where one family of entry points sends its lines: the host's callback, and the lowest level that it takes. Set at
/// start-up and read from any thread; the callback runs on the thread that logs.
class LogSink {
public:
    /// A null callback switches the family's lines off.
    void Install(CppLogCallback callback, int32_t level) {
        level_ = level;
        callback_ = callback;
    }

    /// Whether a line of this level would be delivered, so that the caller can skip composing it.
    bool Takes(int32_t level) const { return callback_.load() != nullptr && level >= level_; }

    void Emit(const char* text, int32_t level) const {
        const CppLogCallback callback = callback_;
        if (callback != nullptr && level >= level_) callback(text, level);
    }

private:
    std::atomic<CppLogCallback> callback_ = nullptr;
    std::atomic<int32_t> level_ = 0;
};

}  // namespace tarnvek
