/*
 * Connects the navigation engine's log to `GlobalLogger` and hashes animation names. The `Start`
 * overloads end in the one with two parameters, where a shared flag lets a single call through.
 */
#include "framework/foundation/bindings/nav_dll.h"

#include <atomic>
#include <string>

#include "framework/foundation/bindings/native_log.h"
#include "framework/foundation/runtime/global_logger.h"

namespace keln::NavDll {
namespace {

std::atomic<bool> s_started = false;

}  // namespace

void Start() { Start(&print_string, 0); }

void Start(int32_t logLevel) { Start(&print_string, logLevel); }

void Start(CppLogCallback logger) { Start(logger, 0); }

void Start(CppLogCallback logger, int32_t logLevel) {
    // The exchange reads and sets in one step, so of two racing threads one installs its logger.
    if (s_started.exchange(true)) return;
    ::nav_set_logger(logger, logLevel);
}

// Leaves `s_started` alone, so a first `Start` after this still installs its own logger and level.
void SetLogLevel(int32_t logLevel) { ::nav_set_logger(&print_string, logLevel); }

void print_string(const char* s, int32_t type) { detail::LogNativeLine(s, type); }

int32_t AnimHash(std::string_view str) {
    const std::string name(str);
    return ::nav_anim_hash(name.c_str(), static_cast<int32_t>(name.size()));
}

}  // namespace keln::NavDll

namespace keln::detail {

void LogNativeLine(const char* message, int32_t type) {
    // A null message is logged as an empty line, because a string view cannot be built from null.
    const std::string_view line = message ? message : "";
    switch (type) {
        case 0:
            GlobalLogger::Log(line);
            break;
        case 1:
            GlobalLogger::Warn(line);
            break;
        case 2:
            GlobalLogger::Error(line);
            break;
        default:
            break;
    }
}

}  // namespace keln::detail
