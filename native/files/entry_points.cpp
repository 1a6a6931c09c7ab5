/*
 * Turns raw pointers and sizes into views, passes them to the file service or the zlib framing,
 * and hands the resulting bytes out as a `CppBuffer`. Whole files and pages each have one helper,
 * which reads first and then lets `Finish` decode and detach the bytes. The read, zip and unzip
 * calls fill `result` only when the status is `kOk`. A filled buffer belongs to the caller until
 * it is passed to `cpp_free_memory`.
 */
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

#include "native/files/arguments.h"
#include "native/files/file_service.h"
#include "native/files/service_log.h"
#include "native/files/zlib_framing.h"
#include "native/tarnvek.h"

using tarnvek::HeapBytes;
using namespace tarnvek::GameCpp;

namespace {

int32_t ReadWhole(std::string_view path, int32_t mode, CppBuffer& result) {
    HeapBytes bytes;
    const int32_t status = ReadFile(path, bytes);
    // Only pages carry a mask, so `Exor` changes nothing here.
    return status != CppStatus::kOk ? status : Finish(std::move(bytes), static_cast<CppFileReadMode>(mode), 0, result);
}

int32_t ReadPage(std::string_view path, const PageInfo& page, CppBuffer& result) {
    HeapBytes bytes;
    const int32_t status = ReadBlock(path, page.offset, page.size, bytes);
    return status != CppStatus::kOk ? status : Finish(std::move(bytes), page.mode, page.mask, result);
}

}  // namespace

int32_t cpp_read_file(const char* path, int32_t mode, CppBuffer* result) {
    const std::string_view file = TextArgument(path);
    const int32_t status = ReadWhole(file, mode, *result);
    // The number logged after `errno` is this status, not the system's error code.
    if (status == CppStatus::kBadStream) {
        Log(kLogError, "unzip " + std::string(file) + " fail, errno:" + std::to_string(status));
    }
    return status;
}

int32_t cpp_read_file_block(const char* path, PageInfo page, CppBuffer* result) {
    return ReadPage(TextArgument(path), page, *result);
}

int32_t cpp_read_asset(const char* root, const char* name, int32_t mode, CppBuffer* result) {
    // The joined path is a temporary that lives until the end of this statement, so the view that
    // `ReadWhole` receives stays valid throughout the call.
    return ReadWhole(JoinPath(TextArgument(root), TextArgument(name)), mode, *result);
}

int32_t cpp_read_asset_block(const char* root, const char* name, PageInfo page, CppBuffer* result) {
    return ReadPage(JoinPath(TextArgument(root), TextArgument(name)), page, *result);
}

int32_t cpp_copy_stream_persistent(const char* root, const char* persist, const char* name) {
    return CopyToPersistent(TextArgument(root), TextArgument(persist), TextArgument(name));
}

int32_t cpp_set_package_name(const char* name) {
    static std::mutex mutex;
    static std::string packageName;
    const std::lock_guard lock(mutex);
    packageName = TextArgument(name);
    return 1;
}

int32_t cpp_zip(const uint8_t* data, int32_t size, int32_t level, CppBuffer* result) {
    HeapBytes stream;
    const int32_t status = Compress(BytesArgument(data, size), level, stream);
    if (status == CppStatus::kOk) *result = Detach(std::move(stream));
    return status;
}

int32_t cpp_unzip(const uint8_t* data, int32_t size, CppBuffer* result) {
    HeapBytes plain;
    const int32_t status = Uncompress(BytesArgument(data, size), plain);
    if (status == CppStatus::kOk) *result = Detach(std::move(plain));
    return status;
}

// Must stay `std::free`, because `HeapBytes` gets its blocks from `std::realloc`. A null pointer
// does nothing.
void cpp_free_memory(void* pointer) { std::free(pointer); }

int32_t cpp_set_logger(CppLogCallback callback, int32_t level) {
    // Set before the message below, so that the new callback is already in place for it.
    SetLogger(callback, level);
    Log(kLogInfo, "game cpp started");
    return 50;
}

int64_t cpp_get_cpu_tick() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000>>;
    // Wall-clock time since the Unix epoch in steps of 100 microseconds: 1.23456 seconds give
    // 12345, with the remainder cut off. It can jump when the system clock is set.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void cpp_send_message_to_native(const char*, int32_t) {}
