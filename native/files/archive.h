#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "native/files/disk_file.h"
#include "native/files/heap_bytes.h"

namespace tarnvek::ApkAssets {

/// One record of an archive's central directory. Offsets count from the start of the file; nothing here is trusted.
struct Entry {
    int64_t localHeader = 0;
    int64_t dataOffset = -1;  ///< -1 until first needed.
    int32_t method = 0;
    int64_t packed = 0;
    int64_t size = 0;
};

/// An open ZIP archive, without ZIP64 and without CRC checks. One thread at a time. Damage is thrown as an exception.
class Archive {
public:
    explicit Archive(const std::string& path);

    /// Null when there is no entry of exactly that name.
    Entry* Find(const std::string& name);

    HeapBytes Whole(Entry& entry);
    /// A range that lies within the entry's size. None when the file ends inside that range of a stored entry.
    std::optional<HeapBytes> Block(Entry& entry, int64_t offset, int64_t size);

private:
    void ReadDirectory();
    void ReadRecords(ByteView directory, size_t count);
    int64_t DataOffset(Entry& entry);
    /// Valid until another entry is inflated.
    ByteView Inflated(Entry& entry);
    HeapBytes ReadOrFail(int64_t offset, int64_t size, const char* failure) const;

    InputFile stream_;
    std::unordered_map<std::string, Entry> entries_;
    // The last entry inflated, so that its pages cost one inflation between them.
    const Entry* cachedEntry_ = nullptr;
    HeapBytes cachedData_;
};

}  // namespace tarnvek::ApkAssets
