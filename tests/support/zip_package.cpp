/*
 * Puts a zip file together in memory: local headers with their data, then the directory, then the
 * end record. Sizes and checksums come from the content unless an entry claims other sizes.
 */
#include "tests/support/zip_package.h"

#include <zlib.h>

#include <stdexcept>

namespace support {
namespace {

// Low byte first, as zip wants; higher bits are dropped, so 0x0800 becomes 00 08.
std::string Uint16(size_t value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }
std::string Uint32(size_t value) { return Uint16(value) + Uint16(value >> 16); }

const Bytef* BytesOf(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }

std::string StoredForm(const ZipEntry& entry) {
    if (entry.method != kZipDeflated) return entry.content;
    const std::string stream = ZlibStream(entry.content);
    // Zip holds bare deflate data, so zlib's 2-byte header and 4-byte checksum at the end come
    // off.
    return stream.substr(2, stream.size() - 6);
}

/// From the version needed to the name's length: the same in the local header and in the directory.
std::string SharedFields(const ZipEntry& entry, size_t packedSize) {
    constexpr size_t kVersion = 20, kUtf8Names = 0x800, kMidnight = 0, kFirstDayOf1980 = 0x21;
    // The checksum covers the content before packing, whatever the method.
    return Uint16(kVersion) + Uint16(kUtf8Names) + Uint16(entry.method) + Uint16(kMidnight) + Uint16(kFirstDayOf1980) +
           Uint32(crc32_z(0, BytesOf(entry.content), entry.content.size())) +
           Uint32(entry.claimedPackedSize.value_or(packedSize)) +
           Uint32(entry.claimedSize.value_or(entry.content.size())) + Uint16(entry.name.size());
}

}  // namespace

std::string ZipPackage(const std::vector<ZipEntry>& entries, std::string_view comment) {
    std::string body;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::string data = StoredForm(entry);
        const std::string fields = SharedFields(entry, data.size());
        const std::string noExtraCommentOrAttributes(12, '\0');
        // Must come before the body grows: body.size() is still the offset of this entry's local
        // header.
        directory += "PK\1\2" + Uint16(20) + fields + noExtraCommentOrAttributes + Uint32(body.size()) + entry.name;
        body += "PK\3\4" + fields + Uint16(entry.localPadding) + entry.name + std::string(entry.localPadding, '\0');
        body += data;
    }
    const std::string count = Uint16(entries.size());
    // The zero covers two disk numbers, and the count stands twice, for this disk and for the
    // whole. The directory starts where the body ends.
    return body + directory + "PK\5\6" + Uint32(0) + count + count + Uint32(directory.size()) + Uint32(body.size()) +
           Uint16(comment.size()) + std::string(comment);
}

std::string ZlibStream(std::string_view content) {
    // Room for the worst case; compress then sets size to the length it really used.
    uLongf size = compressBound(content.size());
    std::string stream(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &size, BytesOf(content), content.size()) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    stream.resize(size);
    return stream;
}

}  // namespace support
