/*
 * Tags each line with its level and passes it to the one sink that this family of entry points
 * shares. Log asks the sink first, so a line that nobody takes costs no string.
 */
#include "native/files/service_log.h"

#include <string>

#include "native/log_sink.h"

namespace tarnvek::GameCpp {
namespace {

constinit LogSink sink;

const char* LevelName(int32_t level) {
    if (level == kLogInfo) return "INFO";
    // A level other than 0 and 1, even a negative one, reads as ERROR.
    return level == kLogWarn ? "WARN" : "ERROR";
}

}  // namespace

void SetLogger(CppLogCallback callback, int32_t level) { sink.Install(callback, level); }

void Log(int32_t level, std::string_view message) {
    if (!sink.Takes(level)) return;
    const std::string line = std::string("[GlobalLog][").append(LevelName(level)).append("]").append(message);
    sink.Emit(line.c_str(), level);
}

}  // namespace tarnvek::GameCpp
