#include "native/files/service_log.h"

#include <atomic>
#include <string>

namespace tarnvek::GameCpp {
namespace {

constinit std::atomic<CppLogCallback> logger = nullptr;
constinit std::atomic<int32_t> logLevel = 0;

const char* LevelName(int32_t level) {
    if (level == kLogInfo) return "INFO";
    return level == kLogWarn ? "WARN" : "ERROR";
}

}  // namespace

void SetLogger(CppLogCallback callback, int32_t level) {
    logLevel = level;
    logger = callback;
}

void Log(int32_t level, std::string_view message) {
    const CppLogCallback callback = logger;
    if (callback == nullptr || level < logLevel) return;
    const std::string line = std::string("[GlobalLog][").append(LevelName(level)).append("]").append(message);
    callback(line.c_str(), level);
}

}  // namespace tarnvek::GameCpp
