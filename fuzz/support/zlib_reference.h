#pragma once

// What the zlib library makes of the same bytes, for targets that hold a decoder to it: whatever zlib unpacks, ours
// must unpack to the same bytes.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fuzz {

enum class Framing { Raw = -15, Zlib = 15, Gzip = 31 };

struct Unpacked {
    std::vector<uint8_t> plain;
    /// The bytes after the stream's end.
    size_t left = 0;
};

/// None when zlib refuses the stream, cannot reach its end, or it yields more than `limit`.
inline std::optional<Unpacked> ZlibUnpack(const uint8_t* data, size_t size, Framing framing, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, static_cast<int>(framing)) != Z_OK) return std::nullopt;
    Unpacked result;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK && result.plain.size() <= limit) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        result.plain.insert(result.plain.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    result.left = stream.avail_in;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || result.plain.size() > limit) return std::nullopt;
    return result;
}

}  // namespace fuzz
