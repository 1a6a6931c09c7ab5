/*
 * Puts a two-byte header and a four-byte checksum around raw deflate data, and takes them off
 * again. To compress, it has the deflater leave room at both ends of its buffer and then fills in
 * the framing there. To uncompress, it checks the header, inflates what follows and has the
 * checksum of the output looked up among the bytes after the header.
 */
#include "native/files/zlib_framing.h"

#include <algorithm>
#include <array>
#include <new>

#include "native/files/raw_deflate.h"

namespace tarnvek::GameCpp {
namespace {

using RawDeflate::Effort;

constexpr size_t kHeaderSize = 2;
constexpr size_t kTrailerSize = 4;
constexpr uint8_t kDeflateWith32KWindow = 0x78;
constexpr uint8_t kPresetDictionary = 0x20;

/// Room for the header, one empty final block with fixed codes, room for the trailer.
constexpr std::array<uint8_t, 8> kEmptyStream = {0, 0, 0x03, 0x00, 0, 0, 0, 0};

struct Setting {
    Effort effort;
    uint8_t flags;
};

// Each flags byte makes the header a multiple of 31, as IsValidHeader demands: 0x789C is 30876, or
// 31 * 996. Level -1 falls through to the last line, like 6 to 8.
Setting SettingOf(int32_t level) {
    if (level == 0) return {Effort::Store, 0x01};
    if (level >= 1 && level <= 5) return {Effort::Fastest, 0x5E};
    return {Effort::Optimal, level == 9 ? uint8_t{0xDA} : uint8_t{0x9C}};
}

// Highest byte first, as zlib stores it: 0x11223344 becomes 11 22 33 44.
std::array<uint8_t, kTrailerSize> Trailer(uint32_t adler) {
    return {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16), static_cast<uint8_t>(adler >> 8),
            static_cast<uint8_t>(adler)};
}

bool IsValidHeader(uint8_t method, uint8_t flags) {
    return (method & 0x0F) == 8 && (flags & kPresetDictionary) == 0 && (method * 256 + flags) % 31 == 0;
}

/// Searches from the end, where the trailer is unless other bytes follow the stream.
bool HoldsTrailer(ByteView body, uint32_t adler) {
    const auto trailer = Trailer(adler);
    return std::search(body.rbegin(), body.rend(), trailer.rbegin(), trailer.rend()) != body.rend();
}

}  // namespace

int32_t Compress(ByteView plain, int32_t level, HeapBytes& stream) {
    if (level < -1 || level > 9) return CppStatus::kBadLevel;
    const Setting setting = SettingOf(level);
    const auto trailer = Trailer(RawDeflate::Adler32(plain));

    stream =
        plain.empty() ? HeapBytes(kEmptyStream) : RawDeflate::Deflate(plain, setting.effort, kHeaderSize, kTrailerSize);
    stream.data()[0] = kDeflateWith32KWindow;
    stream.data()[1] = setting.flags;
    std::copy(trailer.begin(), trailer.end(), stream.data() + stream.size() - kTrailerSize);
    return CppStatus::kOk;
}

int32_t Uncompress(ByteView stream, HeapBytes& plain, size_t limit) {
    // The size test must come first, since the header test reads two bytes.
    if (stream.size() < kHeaderSize + kTrailerSize || !IsValidHeader(stream[0], stream[1]))
        return CppStatus::kBadStream;
    // The trailer stays in the body, because where the deflate data ends is not known before
    // inflating.
    const ByteView body = stream.subspan(kHeaderSize);
    try {
        auto output = RawDeflate::Inflate(
            body, [body](uint32_t adler) { return HoldsTrailer(body, adler); }, limit);
        if (!output) return CppStatus::kBadStream;
        // Assigned only after inflating is done: until then the input may still be read out of the
        // old contents of `plain`.
        plain = std::move(*output);
        return CppStatus::kOk;
    } catch (const std::bad_alloc&) {
        return CppStatus::kBadStream;
    }
}

}  // namespace tarnvek::GameCpp
