#pragma once

#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "native/tarnvek.h"

namespace platform {
class Json;
}

/// The framework's way into the services of the native library beside navigation: their logger, the package name,
/// the clock and the release of their buffers. Any thread.
namespace keln::GameCppDll {

inline int32_t cpp_set_logger(CppLogCallback callback, int32_t level) { return ::cpp_set_logger(callback, level); }
inline int32_t cpp_set_package_name(const char* name) { return ::cpp_set_package_name(name); }
inline void cpp_send_message_to_native(const char* message, int32_t sync) {
    ::cpp_send_message_to_native(message, sync);
}
inline int64_t cpp_get_cpu_tick() { return ::cpp_get_cpu_tick(); }
inline void cpp_free_memory(void* pointer) { ::cpp_free_memory(pointer); }

/// Installs `print_string` as the services' logger at level 0, so that every line of theirs reaches `GlobalLogger`.
void Start();
/// Type 0 `GlobalLogger::Log`, 1 `Warn`, 2 `Error`; other types are dropped.
void print_string(const char* message, int32_t type);
/// Passes `PackagePath(name)` to the services.
void SetPackageName(std::string_view name);
/// "com.wexo.zu" becomes "com/wexo/zu/"; a text that ends with "/" gets no other.
std::string PackagePath(std::string_view name);
void SendMessageToNative(std::string_view message, bool mainThread);
/// Sets "cpp" to true in `node`, then sends its JSON text.
void SendMessageObjToNative(Json& node, bool mainThread);
/// UTC in units of 100 microseconds since 1970.
int64_t GetCpuTick();
void FreeMemory(void* pointer);

}  // namespace keln::GameCppDll
