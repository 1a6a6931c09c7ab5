#include "native/files/raw_deflate.h"

#define ZLIB_CONST
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <new>

namespace tarnvek::RawDeflate {
namespace {

constexpr size_t kSmallOutput = size_t{64} << 10;
constexpr size_t kMaxUnprovenOutput = size_t{64} << 20;
constexpr size_t kUsualRatio = 4;
constexpr size_t kHighRatio = 32;

/// Room for `ratio` times the input, within what may be allocated before the data has been seen to fill it.
size_t UnprovenRoom(ByteView packed, size_t ratio) {
    return std::clamp(packed.size() * ratio, kSmallOutput, kMaxUnprovenOutput);
}

/// The fast decoder: all or nothing. On success `plain` is cut to the size of the output.
libdeflate_result InflateWhole(ByteView packed, HeapBytes& plain) {
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decoder(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decoder) throw std::bad_alloc();

    size_t size = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress(decoder.get(), packed.data(), packed.size(), plain.data(), plain.size(), &size);
    if (result == LIBDEFLATE_SUCCESS) plain.Resize(size);
    return result;
}

/// The slower decoder, which can stop anywhere.
class StepwiseDecoder {
public:
    explicit StepwiseDecoder(ByteView packed) {
        stream_.next_in = packed.data();
        stream_.avail_in = static_cast<uInt>(packed.size());
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~StepwiseDecoder() { inflateEnd(&stream_); }
    StepwiseDecoder(const StepwiseDecoder&) = delete;
    StepwiseDecoder& operator=(const StepwiseDecoder&) = delete;

    bool stopped() const { return status_ != Z_OK; }
    /// Whether the final block has been read to its end.
    bool ended() const { return status_ == Z_STREAM_END; }

    /// Fills `output` as far as the data goes. Returns the number of bytes written.
    size_t Read(std::span<uint8_t> output) {
        stream_.next_out = output.data();
        stream_.avail_out = static_cast<uInt>(output.size());
        while (!stopped() && stream_.avail_out != 0) status_ = inflate(&stream_, Z_NO_FLUSH);
        return output.size() - stream_.avail_out;
    }

private:
    z_stream stream_{};
    int status_ = Z_OK;
};

struct DryRun {
    size_t size = 0;
    uint32_t adler = 1;
    bool ended = false;
};

/// Decodes without keeping the output, until at least `enough` bytes have come or no more do.
DryRun Measure(ByteView packed, size_t enough) {
    StepwiseDecoder decoder(packed);
    HeapBytes scratch(kSmallOutput);
    DryRun run;
    while (!decoder.stopped() && run.size < enough) {
        const size_t size = decoder.Read(scratch.writable());
        run.size += size;
        run.adler = Adler32({scratch.data(), size}, run.adler);
    }
    run.ended = decoder.ended();
    return run;
}

/// The first `size` bytes. The fast decoder fails on data that goes on past them, so the slower one has the last word.
std::optional<HeapBytes> InflateExactly(ByteView packed, size_t size) {
    HeapBytes plain(size);
    if (InflateWhole(packed, plain) == LIBDEFLATE_SUCCESS) {
        if (plain.size() != size) return std::nullopt;
    } else if (StepwiseDecoder(packed).Read(plain.writable()) != size) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

uint32_t Adler32(ByteView bytes, uint32_t soFar) {
    return bytes.empty() ? soFar : libdeflate_adler32(soFar, bytes.data(), bytes.size());
}

HeapBytes Deflate(ByteView plain, Effort effort, size_t before, size_t after) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> encoder(
        libdeflate_alloc_compressor(static_cast<int>(effort)), libdeflate_free_compressor);
    if (!encoder) throw std::bad_alloc();

    const size_t room =
        std::min(libdeflate_deflate_compress_bound(encoder.get(), plain.size()), kMaxBufferSize - before - after);
    HeapBytes packed(before + room + after);
    const size_t size =
        libdeflate_deflate_compress(encoder.get(), plain.data(), plain.size(), packed.data() + before, room);
    if (size == 0) throw std::bad_alloc();  // Only when the output is too large for a buffer.
    packed.Resize(before + size + after);
    return packed;
}

std::optional<HeapBytes> Inflate(ByteView packed, const std::function<bool(uint32_t adler)>& accepts, size_t limit) {
    limit = std::min(limit, kMaxBufferSize);
    for (const size_t ratio : {kUsualRatio, kHighRatio}) {
        // One byte past the limit tells output that is too long from output that just fits.
        HeapBytes plain(std::min(UnprovenRoom(packed, ratio), limit + 1));
        const libdeflate_result result = InflateWhole(packed, plain);
        if (result == LIBDEFLATE_SUCCESS && plain.size() <= limit && accepts(Adler32(plain))) return plain;
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || plain.size() > limit) return std::nullopt;
    }

    const DryRun run = Measure(packed, limit + 1);
    if (!run.ended || run.size > limit || !accepts(run.adler)) return std::nullopt;
    return InflateExactly(packed, run.size);
}

std::optional<HeapBytes> InflateFirst(ByteView packed, size_t size) {
    if (size == 0) return HeapBytes();
    if (size > kMaxBufferSize) return std::nullopt;
    if (size > UnprovenRoom(packed, kHighRatio) && Measure(packed, size).size < size) return std::nullopt;
    return InflateExactly(packed, size);
}

}  // namespace tarnvek::RawDeflate
