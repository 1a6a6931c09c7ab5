/*
 * Wraps the C file services for callers that hold string views. The reads into an optional array
 * go through the `CppBuffer` overloads, copy the result and give the service memory back; the
 * `CppBuffer` overloads leave that release to the caller. Failures surface in three ways: a
 * returned status, a logged error with false, or, for asset blocks, an exception.
 */
#include "framework/foundation/bindings/cpp_file_tools.h"

#include <fmt/core.h>

#include "framework/foundation/bindings/nav_records.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace keln::CppFileTools {
namespace {

std::string TrimDir(std::string_view dir) {
    // Only one slash goes: "a/b/" becomes "a/b", while "a//" becomes "a/". An empty root stays
    // empty.
    if (dir.ends_with('/')) dir.remove_suffix(1);
    return std::string(dir);
}

/// The buffer's bytes as an array, after which the buffer is given back.
Bytes TakeBytes(CppBuffer& buffer) {
    // The guard owns the memory before the copy is made, so it is freed even if allocating the
    // array throws. Emptying `buffer` keeps the caller from holding a pointer that is about to be
    // freed.
    CppBufferGuard guard;
    guard.result = buffer;
    buffer = {};
    const ByteSpan bytes = guard.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

std::string ToString(CppFileReadMode mode) {
    return FlagNames(static_cast<int32_t>(mode), {{static_cast<int32_t>(CppFileReadMode::Decompress), "Decompress"},
                                                  {static_cast<int32_t>(CppFileReadMode::Exor), "Exor"}});
}

bool ReadAsset(std::string_view dir, std::string_view file, std::optional<Bytes>& bytes) {
    return ReadAsset(dir, file, CppFileReadMode{}, bytes);
}

bool ReadAsset(std::string_view dir, std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes) {
    CppBuffer buffer{};
    // The type of the last argument picks the overload that returns a status.
    const int32_t status = ReadAsset(dir, file, mode, buffer);
    if (status != CppStatus::kOk) {
        GlobalLogger::Error(
            fmt::format("read asset {0}{1}, mode:{2}], err: {3}", TrimDir(dir), file, ToString(mode), status));
        // Drops what the caller's optional held before, so a failed read cannot pass for old
        // bytes.
        bytes.reset();
        return false;
    }
    bytes = TakeBytes(buffer);
    return true;
}

int32_t ReadAsset(std::string_view dir, std::string_view file, CppFileReadMode mode, CppBuffer& buffer) {
    // A view need not end in a null character, hence the string copies; these temporaries live
    // until the call has returned.
    return ::cpp_read_asset(TrimDir(dir).c_str(), std::string(file).c_str(), static_cast<int32_t>(mode), &buffer);
}

void ReadAssetBlock(std::string_view dir, std::string_view file, PageInfo info, CppBuffer& to) {
    const int32_t status = ::cpp_read_asset_block(TrimDir(dir).c_str(), std::string(file).c_str(), info, &to);
    // Raised rather than returned, unlike in `ReadFileBlock`, which hands its status to the
    // caller.
    if (status != CppStatus::kOk) throw IoError(fmt::format("ReadAssetBlock {0} fail, errno: {1}", file, status));
}

int32_t ReadFileBlock(std::string_view file, PageInfo info, CppBuffer& to) {
    return ::cpp_read_file_block(std::string(file).c_str(), info, &to);
}

bool ReadFile(std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes) {
    return read_file(file, mode, bytes);
}

int32_t ReadFile(std::string_view file, CppFileReadMode mode, CppBuffer& buffer) {
    return ::cpp_read_file(std::string(file).c_str(), static_cast<int32_t>(mode), &buffer);
}

bool read_file(std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes) {
    CppBuffer buffer{};
    // An empty file that reads with status 0 still gives true and an empty array, which differs
    // from the empty optional of a failure.
    const int32_t status = ReadFile(file, mode, buffer);
    if (status != CppStatus::kOk) {
        GlobalLogger::Error(fmt::format("read file {0} fail, errno:{1}", file, status));
        bytes.reset();
        return false;
    }
    bytes = TakeBytes(buffer);
    return true;
}

bool CopyStreamToPersistent(std::string_view src, std::string_view dst, std::string_view file) {
    const int32_t status =
        ::cpp_copy_stream_persistent(std::string(src).c_str(), std::string(dst).c_str(), std::string(file).c_str());
    if (status == CppStatus::kOk) return true;
    // Written to `Log` directly, not through `GlobalLogger` as the read errors are.
    Log::Error(fmt::format("CopyStreamToPersistent : {0} => {1} file:{2} Fail, errno:{3}", src, dst, file, status));
    return false;
}

}  // namespace keln::CppFileTools
