#pragma once

#include <string>
#include <vector>

#include "framework/foundation/runtime/global_logger.h"
#include "tests/support/log_capture.h"

namespace keln::testing {

/// Records the framework log's lines of one type: flushes the queue and gives each message without its prefix and
/// what follows its first line.
class Logged {
public:
    std::vector<std::string> Lines(LogType type = LogType::Error) {
        GlobalLogger::Release();
        std::vector<std::string> found;
        for (std::string line : capture_.messages(type)) {
            if (line.starts_with(GlobalLogger::HEAD)) line.erase(0, GlobalLogger::HEAD.size());
            const size_t end = line.find(GlobalLogger::RETURN);
            if (end != std::string::npos) line.erase(end);
            found.push_back(std::move(line));
        }
        return found;
    }
    std::vector<std::string> Errors() { return Lines(LogType::Error); }
    std::vector<std::string> Warnings() { return Lines(LogType::Warning); }

private:
    // Lines that earlier tests left queued are written before the capture starts, so that they are not this one's.
    bool flushed_ = (GlobalLogger::Release(), true);
    support::LogCapture capture_;
};

}  // namespace keln::testing
