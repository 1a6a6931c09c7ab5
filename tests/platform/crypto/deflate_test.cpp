/*
 * Exchanges compressed data with Python in both directions, for raw deflate streams and for gzip,
 * then checks limits and damage. The second argument of the inflating functions is the largest
 * output allowed, and exceeding it raises FormatError, as a damaged stream does.
 */
#include "platform/crypto/deflate.h"

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"

namespace platform {
namespace {

/// Runs `expression` over `data` in Python.
Bytes ByPython(const std::string& expression, ByteSpan data) {
    // The expression is pasted into the script and reads its input from the variable data.
    const std::string output = support::RunPython(
        "import sys, zlib, gzip; data = sys.stdin.buffer.read(); sys.stdout.buffer.write(" + expression + ")",
        AsText(data));
    return {output.begin(), output.end()};
}

TEST(Deflate, AgreesWithPythonBothWaysInBothFramings) {
    // Empty input, noise that hardly compresses, and one long repetition.
    for (const Bytes& data : {Bytes(), support::NoiseBytes(70000), Bytes(300000, 'k')}) {
        SCOPED_TRACE(data.size());
        // A window setting of -15 tells zlib to expect a raw stream with no header or checksum.
        EXPECT_TRUE(ByPython("zlib.decompress(data, -15)", Deflate(data)) == data);
        EXPECT_TRUE(ByPython("gzip.decompress(data)", Gzip(data)) == data);

        // Cutting the two-byte zlib header and the four-byte checksum leaves the raw stream.
        const Bytes raw = ByPython("zlib.compress(data)[2:-4]", data);
        // A limit equal to the exact output size must still succeed.
        EXPECT_TRUE(Inflate(raw, data.size()) == data);
        EXPECT_TRUE(AsText(InflateSecret(raw, SIZE_MAX)) == AsText(data));
        EXPECT_TRUE(Gunzip(ByPython("gzip.compress(data)", data), data.size()) == data);
    }
}

TEST(Deflate, StopsAtTheLimitWithoutAllocatingPastIt) {
    const Bytes bomb = Deflate(Bytes(4 << 20));
    EXPECT_LT(bomb.size(), 8192u);
    EXPECT_THROW(Inflate(bomb, (4 << 20) - 1), FormatError);

    const support::AllocationCounter allocations;
    EXPECT_THROW(Inflate(bomb, 1000), FormatError);
    // The output would be 4 MiB, so this shows that inflating stops early instead of measuring the
    // finished result.
    EXPECT_LT(allocations.bytes(), 65536u);
}

TEST(Deflate, RefusesDamagedStreams) {
    const ByteSpan text = AsBytes("one stream, two streams, red stream, blue stream, old stream, new stream");
    Bytes raw = Deflate(text);
    // Every proper prefix is refused, including the empty one, so a cut stream never passes as a
    // shorter message.
    for (size_t size = 0; size < raw.size(); ++size) {
        EXPECT_THROW(Inflate(ByteSpan(raw).first(size), SIZE_MAX), FormatError) << size;
    }
    // Bytes left over after the end of the stream are an error as well.
    raw.push_back(0);
    EXPECT_THROW(Inflate(raw, SIZE_MAX), FormatError);
    EXPECT_THROW(Inflate(Bytes(20, 0xFF), SIZE_MAX), FormatError);

    Bytes wrongChecksum = Gzip(text);
    // A gzip stream ends with four bytes of checksum and four of length, so this changes the
    // checksum's first byte.
    wrongChecksum[wrongChecksum.size() - 8] ^= 1;
    EXPECT_THROW(Gunzip(wrongChecksum, SIZE_MAX), FormatError);
    EXPECT_THROW(Gunzip({}, SIZE_MAX), FormatError);
}

}  // namespace
}  // namespace platform
