#include "platform/crypto/deflate.h"

#include <fmt/core.h>
#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/core/error.h"

namespace platform {
namespace {

constexpr int kLevel = 6;
/// Of the first guess at the unpacked size over the packed one, and of each further guess over the last.
constexpr size_t kGrowth = 4;

struct Framing {
    const char* name;
    decltype(&libdeflate_deflate_compress_bound) bound;
    decltype(&libdeflate_deflate_compress) pack;
    decltype(&libdeflate_deflate_decompress_ex) unpack;
};

constexpr Framing kRaw{"deflate", libdeflate_deflate_compress_bound, libdeflate_deflate_compress,
                       libdeflate_deflate_decompress_ex};
constexpr Framing kGzip{"gzip", libdeflate_gzip_compress_bound, libdeflate_gzip_compress,
                        libdeflate_gzip_decompress_ex};

template <class State>
auto Own(State* state, void (*release)(State*)) {
    if (!state) throw std::bad_alloc();
    return std::unique_ptr<State, void (*)(State*)>(state, release);
}

Bytes Pack(const Framing& framing, ByteSpan data) {
    const auto compressor = Own(libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
    Bytes stream(framing.bound(compressor.get(), data.size()));
    stream.resize(framing.pack(compressor.get(), data.data(), data.size(), stream.data(), stream.size()));
    stream.shrink_to_fit();
    return stream;
}

// libdeflate keeps no window of its own, so the data is only ever in a `Buffer`. In return it cannot resume: when a
// guess was too small it starts over with more room.
template <class Buffer>
Buffer Unpack(const Framing& framing, ByteSpan stream, size_t sizeLimit) {
    const auto decompressor = Own(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    for (size_t room = std::max<size_t>(stream.size(), 64) * kGrowth;; room *= kGrowth) {
        Buffer data(std::min(room, sizeLimit));
        size_t read = 0;
        size_t written = 0;
        const libdeflate_result result =
            framing.unpack(decompressor.get(), stream.data(), stream.size(), data.data(), data.size(), &read, &written);
        if (result == LIBDEFLATE_SUCCESS && read == stream.size()) {
            data.resize(written);
            return data;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE) {
            throw FormatError(fmt::format("The {} stream is damaged", framing.name));
        }
        if (room >= sizeLimit) {
            throw FormatError(fmt::format("The {} stream holds more than {} bytes", framing.name, sizeLimit));
        }
    }
}

}  // namespace

Bytes Deflate(ByteSpan data) { return Pack(kRaw, data); }
Bytes Inflate(ByteSpan stream, size_t sizeLimit) { return Unpack<Bytes>(kRaw, stream, sizeLimit); }
SecretBytes InflateSecret(ByteSpan stream, size_t sizeLimit) { return Unpack<SecretBytes>(kRaw, stream, sizeLimit); }

Bytes Gzip(ByteSpan data) { return Pack(kGzip, data); }
Bytes Gunzip(ByteSpan stream, size_t sizeLimit) { return Unpack<Bytes>(kGzip, stream, sizeLimit); }

uint32_t Crc32(ByteSpan data) { return libdeflate_crc32(0, data.data(), data.size()); }

}  // namespace platform
