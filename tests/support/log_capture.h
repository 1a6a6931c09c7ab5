#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace support {

/// Records what is written to the platform log, on any thread, for as long as it lives.
class LogCapture {
public:
    struct Line {
        platform::LogType type;
        std::string message;
        std::string stack;
    };

    LogCapture() { platform::Log::AddListener({this, &LogCapture::Record}); }
    ~LogCapture() { platform::Log::RemoveListener({this, &LogCapture::Record}); }

    std::vector<Line> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    std::vector<std::string> messages(platform::LogType type) const {
        std::vector<std::string> found;
        for (const Line& line : lines()) {
            if (line.type == type) found.push_back(line.message);
        }
        return found;
    }

private:
    void Record(std::string_view message, std::string_view stack, platform::LogType type) {
        const std::lock_guard lock(mutex_);
        lines_.push_back({type, std::string(message), std::string(stack)});
    }

    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace support
