#pragma once

#include <string>
#include <vector>

#include "framework/foundation/runtime/global_logger.h"
#include "tests/support/log_capture.h"

namespace keln {

/// Prints the framework log's queue and gives the messages of its Error lines, without the prefix and the frames.
inline std::vector<std::string> LoggedErrors() {
    const support::LogCapture log;
    GlobalLogger::Release();
    std::vector<std::string> errors;
    for (std::string message : log.messages(LogType::Error)) {
        if (message.starts_with(GlobalLogger::HEAD)) message.erase(0, GlobalLogger::HEAD.size());
        errors.push_back(message.substr(0, message.find(GlobalLogger::RETURN)));
    }
    return errors;
}

}  // namespace keln
