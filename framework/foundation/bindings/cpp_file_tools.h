#pragma once

#include <optional>
#include <string>

#include "framework/foundation/bindings/cpp_buffer_guard.h"

/// The framework's way into the file services: whole files and pages of plain files and of package entries, as byte
/// arrays or as service-owned buffers (release those with a `CppBufferGuard`). Any thread.
///
/// "dir" is a root to which a file name is joined with "/"; one trailing "/" of it is dropped first.
namespace keln::CppFileTools {

using PageInfo = ::PageInfo;

inline int32_t cpp_read_asset(const char* root, const char* name, int32_t mode, CppBuffer* result) {
    return ::cpp_read_asset(root, name, mode, result);
}
inline int32_t cpp_read_asset_block(const char* root, const char* name, PageInfo page, CppBuffer* result) {
    return ::cpp_read_asset_block(root, name, page, result);
}
inline int32_t cpp_read_file(const char* path, int32_t mode, CppBuffer* result) {
    return ::cpp_read_file(path, mode, result);
}
inline int32_t cpp_read_file_block(const char* path, PageInfo page, CppBuffer* result) {
    return ::cpp_read_file_block(path, page, result);
}
inline int32_t cpp_copy_stream_persistent(const char* root, const char* persist, const char* name) {
    return ::cpp_copy_stream_persistent(root, persist, name);
}

/// The bytes, or false with none after logging "read asset {0}{1}, mode:{2}], err: {3}" through `GlobalLogger`.
bool ReadAsset(std::string_view dir, std::string_view file, std::optional<Bytes>& bytes);
bool ReadAsset(std::string_view dir, std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes);
/// The status; nothing is logged.
int32_t ReadAsset(std::string_view dir, std::string_view file, CppFileReadMode mode, CppBuffer& buffer);
/// Throws "ReadAssetBlock {0} fail, errno: {1}" for any status but 0.
void ReadAssetBlock(std::string_view dir, std::string_view file, PageInfo info, CppBuffer& to);
int32_t ReadFileBlock(std::string_view file, PageInfo info, CppBuffer& to);
/// `read_file`.
bool ReadFile(std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes);
int32_t ReadFile(std::string_view file, CppFileReadMode mode, CppBuffer& buffer);
/// The bytes, or false with none after logging "read file {0} fail, errno:{1}" through `GlobalLogger`.
bool read_file(std::string_view file, CppFileReadMode mode, std::optional<Bytes>& bytes);
/// False after logging the failure straight to the platform log.
bool CopyStreamToPersistent(std::string_view src, std::string_view dst, std::string_view file);

/// "Decompress, Exor", "Decompress", "0", as the read errors write a mode.
std::string ToString(CppFileReadMode mode);

}  // namespace keln::CppFileTools
