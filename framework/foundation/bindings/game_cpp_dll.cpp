/*
 * Forwards logging, messages, the clock and memory release to the native library, turning string
 * views into terminated strings first, since a view need not end with a zero.
 */
#include "framework/foundation/bindings/game_cpp_dll.h"

#include <string>

#include "framework/foundation/bindings/native_log.h"
#include "platform/json/json.h"

namespace keln::GameCppDll {

void Start() { ::cpp_set_logger(&print_string, 0); }

void print_string(const char* message, int32_t type) { detail::LogNativeLine(message, type); }

void SetPackageName(std::string_view name) { ::cpp_set_package_name(PackagePath(name).c_str()); }

// An empty name becomes "/", as the closing slash is added whenever it is absent.
std::string PackagePath(std::string_view name) {
    std::string path(name);
    for (char& each : path) {
        if (each == '.') each = '/';
    }
    if (!path.ends_with('/')) path += '/';
    return path;
}

void SendMessageToNative(std::string_view message, bool mainThread) {
    ::cpp_send_message_to_native(std::string(message).c_str(), mainThread ? 1 : 0);
}

void SendMessageObjToNative(Json& node, bool mainThread) {
    // Set before the text is made, and left in the caller's node afterwards.
    node.Set("cpp", true);
    SendMessageToNative(node.ToString(), mainThread);
}

int64_t GetCpuTick() { return ::cpp_get_cpu_tick(); }

void FreeMemory(void* pointer) { ::cpp_free_memory(pointer); }

}  // namespace keln::GameCppDll
