#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "native/files/heap_bytes.h"

/// Entries of the application package, or of any other ZIP archive. Archives are opened on first use and kept, as are
/// failures to open one. Any thread: one lock serialises all of it. A failure leaves `bytes` untouched.
namespace tarnvek::ApkAssets {

struct EntryPath {
    std::string archive;
    std::string entry;
};

/// The two parts of "[jar:][file://]archive!/entry". None for the path of a plain file.
std::optional<EntryPath> Split(std::string_view path);

bool Exists(const EntryPath& path);

/// Returns `kOk` or `kUnreadable`.
int32_t Read(const EntryPath& path, HeapBytes& bytes);

/// Returns `kOk`, `kOutOfRange`, `kEndedEarly` or `kUnreadable`.
int32_t ReadBlock(const EntryPath& path, int32_t offset, int32_t size, HeapBytes& bytes);

}  // namespace tarnvek::ApkAssets
