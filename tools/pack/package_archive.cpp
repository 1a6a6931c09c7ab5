/*
 * Builds a ZIP archive in memory: entries are collected first, then laid out in one pass that
 * writes the local headers with their content and gathers the central directory alongside. The
 * directory and the end record follow the last entry. Limits are checked before a value goes into
 * a 16 or 32 bit field, since the helpers cut off higher bits silently.
 */
#include "tools/pack/package_archive.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "platform/crypto/deflate.h"
#include "tools/pack/content_manifest.h"

namespace keln::pack {
namespace {

// Sizes and offsets have 32 bits, and the value with all bits set marks a ZIP64 field, so the
// checks use ">=" and refuse that value too.
constexpr uint64_t kZipLimit = 0xFFFFFFFF;
constexpr size_t kEntryLimit = 0xFFFF;

// ZIP numbers are little-endian: 0x0304 is written as 04 03.
void Put16(Bytes& to, uint64_t value) {
    to.push_back(static_cast<uint8_t>(value));
    to.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(Bytes& to, uint64_t value) {
    Put16(to, value);
    Put16(to, value >> 16);
}

/// From "version needed" to the name's length: the same in the local header and in the directory.
void PutSharedFields(Bytes& to, const std::string& name, const Bytes& content) {
    // A ZIP date holds years since 1980 from bit 9, the month from bit 5 and the day below: 0x21
    // is year 0, month 1, day 1.
    constexpr uint16_t kVersionNeeded = 10, kUtf8Names = 0x800, kStored = 0, kMidnight = 0, kFirstOf1980 = 0x21;
    Put16(to, kVersionNeeded);
    Put16(to, kUtf8Names);
    Put16(to, kStored);
    Put16(to, kMidnight);
    Put16(to, kFirstOf1980);
    Put32(to, platform::Crc32(content));
    // Compressed and uncompressed size are equal, because the content is stored.
    Put32(to, content.size());
    Put32(to, content.size());
    Put16(to, name.size());
}

}  // namespace

void PackageArchive::Add(std::string name, Bytes content) {
    // All checks come before the entry is added, so a refused one leaves the archive as it was.
    if (std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == name; })) {
        throw PackError(fmt::format("the package would hold {} twice", name));
    }
    if (entries_.size() >= kEntryLimit) throw PackError("the package would hold more than 65535 entries");
    if (name.size() > 0xFFFF || content.size() >= kZipLimit) {
        throw PackError(fmt::format("{} is too large for the package", name));
    }
    entries_.emplace_back(std::move(name), std::move(content));
}

Bytes PackageArchive::ToBytes() const {
    Bytes body;
    Bytes directory;
    for (const auto& [name, content] : entries_) {
        const uint64_t offset = body.size();
        // 30 is the length of a local header without its name.
        if (offset + 30 + name.size() + content.size() >= kZipLimit) {
            throw PackError("the package would pass 4 GiB, which it cannot hold");
        }
        Put32(body, 0x04034b50);
        PutSharedFields(body, name, content);
        Put16(body, 0);
        body.insert(body.end(), name.begin(), name.end());
        body.insert(body.end(), content.begin(), content.end());

        constexpr uint16_t kMadeByUnix = 0x0300 | 20;
        Put32(directory, 0x02014b50);
        Put16(directory, kMadeByUnix);
        PutSharedFields(directory, name, content);
        Put16(directory, 0);  // extra field
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        // The upper half of the external attributes holds the Unix mode: a regular file, readable
        // by all and writable by its owner.
        Put32(directory, uint64_t{0100644} << 16);
        Put32(directory, offset);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    const uint64_t directoryOffset = body.size();
    if (directoryOffset + directory.size() >= kZipLimit)
        throw PackError("the package would pass 4 GiB, which it cannot hold");
    body.insert(body.end(), directory.begin(), directory.end());
    // The end record comes last, because it needs the directory's final size and offset.
    Put32(body, 0x06054b50);
    Put16(body, 0);
    Put16(body, 0);
    Put16(body, entries_.size());
    Put16(body, entries_.size());
    Put32(body, directory.size());
    Put32(body, directoryOffset);
    Put16(body, 0);
    return body;
}

}  // namespace keln::pack
