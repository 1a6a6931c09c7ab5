/*
 * Reads ZIP archives from a stream. The constructor finds the end record, follows it to the
 * central directory and fills `entries_`; entry data is read only when asked for. `Whole` and
 * `Block` read stored entries straight from the stream, while deflated ones go through `Inflated`,
 * which keeps the last unpacked entry in memory. Failures here are thrown, except that `Find`
 * returns null and `Block` can return an empty optional for a stored entry.
 */
#include "native/files/archive.h"

#include <algorithm>
#include <stdexcept>

#include "native/files/raw_deflate.h"

namespace tarnvek::ApkAssets {
namespace {

constexpr int32_t kStored = 0;
constexpr int32_t kDeflated = 8;

constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kDirectoryRecordSignature = 0x02014B50;
constexpr uint32_t kLocalHeaderSignature = 0x04034B50;

constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryRecordSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kLongestComment = 65535;

uint32_t Uint16At(ByteView bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }
// Little-endian: the bytes 50 4B 05 06 give 0x4B50 | 0x0605 << 16, which is 0x06054B50.
uint32_t Uint32At(ByteView bytes, size_t at) { return Uint16At(bytes, at) | Uint16At(bytes, at + 2) << 16; }

/// The last signature wins, even one inside the archive's comment.
ByteView FindEndRecord(ByteView tail) {
    // Steps back from the end one byte at a time. A tail under 22 bytes never enters the loop and
    // ends in the throw.
    for (size_t end = tail.size(); end >= kEndRecordSize; --end) {
        const ByteView record = tail.subspan(end - kEndRecordSize, kEndRecordSize);
        if (Uint32At(record, 0) == kEndRecordSignature) return record;
    }
    throw std::runtime_error("no end of central directory");
}

}  // namespace

Archive::Archive(const std::string& path) : stream_(path) { ReadDirectory(); }

Entry* Archive::Find(const std::string& name) {
    const auto found = entries_.find(name);
    // The address also serves as the key of the cache in `Inflated`, so an entry must stay where
    // it is while the archive is in use.
    return found != entries_.end() ? &found->second : nullptr;
}

HeapBytes Archive::Whole(Entry& entry) {
    if (entry.method == kStored) return ReadOrFail(DataOffset(entry), entry.size, "short read");
    return HeapBytes(Inflated(entry));
}

std::optional<HeapBytes> Archive::Block(Entry& entry, int64_t offset, int64_t size) {
    if (entry.method == kStored) return stream_.ReadExactly(DataOffset(entry) + offset, size);
    // The range must lie within the unpacked entry, as it is not checked here; `ReadBlock` hands
    // the entry's size to `ReadPageWithin` along with it. The whole entry is unpacked even for a
    // small block, but further blocks of the same entry come from the cache.
    return HeapBytes(Inflated(entry).subspan(offset, size));
}

void Archive::ReadDirectory() {
    const int64_t length = stream_.Length();
    // A comment can take up to 65535 bytes after the 22 of the record, so the last 65557 bytes are
    // enough to search, or the whole of a shorter file.
    const int64_t tailSize = std::min<int64_t>(length, kLongestComment + kEndRecordSize);
    const HeapBytes tail = ReadOrFail(length - tailSize, tailSize, "short read");

    const ByteView endRecord = FindEndRecord(tail);
    const size_t count = Uint16At(endRecord, 10);
    const int64_t size = Uint32At(endRecord, 12);
    const int64_t offset = Uint32At(endRecord, 16);
    // Both are 32-bit values held in 64 bits, so the sum cannot wrap.
    if (offset + size > length) throw std::runtime_error("short central directory");
    ReadRecords(ReadOrFail(offset, size, "short central directory"), count);
}

void Archive::ReadRecords(ByteView directory, size_t count) {
    for (size_t at = 0; count > 0 && at + kDirectoryRecordSize <= directory.size(); --count) {
        const ByteView record = directory.subspan(at);
        // An unexpected signature ends the listing quietly and keeps the entries read so far,
        // whereas a name that runs past the directory throws.
        if (Uint32At(record, 0) != kDirectoryRecordSignature) return;

        const size_t nameLength = Uint16At(record, 28);
        if (kDirectoryRecordSize + nameLength > record.size()) throw std::runtime_error("short central directory");
        const ByteView name = record.subspan(kDirectoryRecordSize, nameLength);
        // When a name occurs twice, the later record replaces the earlier.
        entries_[std::string(name.begin(), name.end())] = {.localHeader = Uint32At(record, 42),
                                                           .method = static_cast<int32_t>(Uint16At(record, 10)),
                                                           .packed = Uint32At(record, 20),
                                                           .size = Uint32At(record, 24)};

        const size_t extraLength = Uint16At(record, 30);
        const size_t commentLength = Uint16At(record, 32);
        // A 9-byte name with 4 extra bytes and no comment moves on by 46 + 9 + 4 = 59.
        at += kDirectoryRecordSize + nameLength + extraLength + commentLength;
    }
}

int64_t Archive::DataOffset(Entry& entry) {
    if (entry.dataOffset >= 0) return entry.dataOffset;
    const HeapBytes header = ReadOrFail(entry.localHeader, kLocalHeaderSize, "bad local header");
    if (Uint32At(header, 0) != kLocalHeaderSignature) throw std::runtime_error("bad local header");
    // The local lengths, not the directory's: packaging tools align entries by padding the local extra field.
    const size_t nameLength = Uint16At(header, 26);
    const size_t extraLength = Uint16At(header, 28);
    // A header at 1000 with a 9-byte name and 3 extra bytes puts the data at 1042. The result is
    // kept in the entry, so the header is read once.
    entry.dataOffset = entry.localHeader + kLocalHeaderSize + nameLength + extraLength;
    return entry.dataOffset;
}

ByteView Archive::Inflated(Entry& entry) {
    // The view points into `cachedData_`, so it holds only until another entry is unpacked.
    if (&entry == cachedEntry_) return cachedData_;
    // Other methods fail here, on reading, so an archive that contains them still opens and lists.
    if (entry.method != kDeflated) throw std::runtime_error("zip method " + std::to_string(entry.method));

    auto plain = RawDeflate::InflateFirst(ReadOrFail(DataOffset(entry), entry.packed, "short read"), entry.size);
    if (!plain) throw std::runtime_error("short inflate");
    // Replaced only after unpacking has succeeded; a failure leaves the previous entry and its
    // data cached together.
    cachedData_ = std::move(*plain);
    cachedEntry_ = &entry;
    return cachedData_;
}

HeapBytes Archive::ReadOrFail(int64_t offset, int64_t size, const char* failure) const {
    auto bytes = stream_.ReadExactly(offset, size);
    if (!bytes) throw std::runtime_error(failure);
    return std::move(*bytes);
}

}  // namespace tarnvek::ApkAssets
