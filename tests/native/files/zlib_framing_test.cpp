/*
 * Checks the zlib streams that the service writes and reads against Python's zlib and against
 * streams built by hand. A result is either the exact plain bytes or a failure without a buffer.
 * The later tests cut, damage and inflate streams to extreme sizes to show that the checksum
 * decides and that a refusal costs little memory.
 */
#include <gtest/gtest.h>

#include "tests/native/files/service_probe.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;
using namespace std::string_literals;

// Both work on a copy of exactly the input's size, so that the sanitizer sees a read past its end.
Outcome Zip(const std::string& plain, int32_t level) {
    const std::vector<uint8_t> bytes(plain.begin(), plain.end());
    return Call(cpp_zip, bytes.data(), static_cast<int32_t>(bytes.size()), level);
}

Outcome Unzip(const std::string& stream) {
    const std::vector<uint8_t> bytes(stream.begin(), stream.end());
    return Call(cpp_unzip, bytes.data(), static_cast<int32_t>(bytes.size()));
}

TEST(ZlibFraming, PythonInflatesWhatEveryLevelWrites) {
    const std::string plain = SampleText(200'000);
    // The second header byte for levels -1 to 9, found at level + 1. With 0x78 before it, each
    // makes a multiple of 31: 0x789C is 30876, or 31 * 996.
    const std::string flags = "\x9C\x01\x5E\x5E\x5E\x5E\x5E\x9C\x9C\x9C\xDA";
    for (int32_t level = -1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        const std::string header = {'\x78', flags[level + 1]};
        const std::string stream = Zip(plain, level).bytes;
        EXPECT_EQ(stream.substr(0, 2), header);
        // Level 0 stores the text as it is, so the framing makes the stream longer than its input.
        EXPECT_EQ(stream.size() > plain.size(), level == 0);
        EXPECT_TRUE(support::RunPython("import sys, zlib\n"
                                       "sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))",
                                       stream) == plain);
        // Empty input gives the same body at every level, even 0: two bytes of deflate data and
        // the Adler-32 of nothing, which is 1.
        EXPECT_EQ(Zip("", level), Ok(header + "\x03\0\0\0\0\x01"s));
        EXPECT_EQ(Unzip(Zip("x", level).bytes), Ok("x"));
    }
    EXPECT_EQ(Zip(plain, 10), Failed(1));
    EXPECT_EQ(Zip(plain, -2), Failed(1));
    // A null pointer with a negative size counts as empty input.
    EXPECT_EQ(Call(cpp_zip, nullptr, -5, 6), Zip("", 6));
}

TEST(ZlibFraming, InflatesWhatPythonWrites) {
    // The flush after nine bytes ends a block early, so longer inputs arrive as several blocks
    // with an empty stored one between them.
    const std::string script =
        "import sys, zlib\n"
        "level, window, strategy = map(int, sys.argv[1:])\n"
        "z = zlib.compressobj(level, zlib.DEFLATED, window, 8, strategy)\n"
        "data = sys.stdin.buffer.read()\n"
        "sys.stdout.buffer.write(z.compress(data[:9]) + z.flush(zlib.Z_SYNC_FLUSH) + z.compress(data[9:]) + z.flush())";
    // Level, window bits and strategy: stored blocks, the smallest window, the best compression
    // and, with strategy 4, fixed Huffman codes.
    const std::vector<std::string> settings[] = {{"0", "15", "0"}, {"1", "9", "0"}, {"9", "15", "0"}, {"6", "15", "4"}};
    // These fit the first guess at the output's size, the second, and neither.
    const std::string plains[] = {"", SampleText(100'000), SampleText(20'000) + std::string(200'000, 'a'),
                                  std::string(3'000'000, '\xFF')};
    for (const auto& setting : settings) {
        for (const std::string& plain : plains) EXPECT_EQ(Unzip(support::RunPython(script, plain, setting)), Ok(plain));
    }
}

TEST(ZlibFraming, ChecksTheHeaderAndFindsTheChecksumAnywhere) {
    const std::string plain = SampleText(300);
    const std::string stream = support::ZlibStream(plain);
    // The body is bare deflate data, without the two header bytes and the four of the checksum.
    const std::string body = stream.substr(2, stream.size() - 6);
    const std::string checksum = stream.substr(stream.size() - 4);

    // The refused headers fail for different reasons. 0x78BB is a multiple of 31 but asks for a
    // preset dictionary, 0x7918 is one too but names a method other than deflate, and 0x789D
    // leaves a remainder of 1. In the "gap" case the checksum is found three bytes after the
    // deflate data.
    const std::pair<std::string, Outcome> cases[] = {
        {stream + "\0\0"s, Ok(plain)},
        {"\x78\x9C" + body + "gap" + checksum + "rest", Ok(plain)},
        {"\xF8\x1F" + body + checksum, Ok(plain)},  // A window size that does not exist.
        {"\x78\x9C\x03\0\0\0\x01"s, Ok("")},        // The checksum begins inside the deflate data.
        {"\x78\xBB" + body + checksum, Failed(-520)},
        {"\x79\x18" + body + checksum, Failed(-520)},
        {"\x78\x9D" + body + checksum, Failed(-520)},
        {"\x78\x9C" + body + "none", Failed(-520)},
        {"\x78\x9C\x07\0\0\0\0\x01"s, Failed(-520)},  // A reserved block type.
        // Deflate data that is cut short, although the checksum of its output so far is there.
        {"\x78\x9C\0\0\0\xFF\xFF\0\0\0\x01"s, Failed(-520)},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Unzip(input), expected) << testing::PrintToString(input);
    EXPECT_EQ(Call(cpp_unzip, nullptr, -1), Failed(-520));
}

TEST(ZlibFraming, DamagedStreamNeverGivesWrongBytes) {
    const std::string plain = SampleText(600);
    std::mt19937 random(1);
    // In the level 0 stream the text lies open in stored blocks, so a changed letter still
    // inflates and the checksum alone gives it away.
    for (const std::string& stream : {support::ZlibStream(plain), Zip(plain, 0).bytes}) {
        for (size_t size = 0; size < stream.size(); ++size) ASSERT_EQ(Unzip(stream.substr(0, size)), Failed(-520));
        for (int round = 0; round < 2000; ++round) {
            const Outcome outcome = Unzip(Mutated(stream, random));
            // Success is possible because a byte may be overwritten with the value it already had.
            ASSERT_TRUE(outcome == Failed(-520) || outcome == Ok(plain)) << round;
        }
    }
}

TEST(ZlibFraming, BombIsRefusedWithoutRoomForItsOutput) {
    // A block of 16 MiB of zeros, repeated; the checksum of n zeros is (n mod 65521) * 65536 + 1.
    const std::string script =
        "import sys, zlib\n"
        "count, error = map(int, sys.argv[1:])\n"
        "z = zlib.compressobj(9, zlib.DEFLATED, -15)\n"
        "block = z.compress(bytes(1 << 24)) + z.flush(zlib.Z_FULL_FLUSH)\n"
        "adler = (count << 24) % 65521 * 65536 + 1 + error\n"
        "sys.stdout.buffer.write(b'\\x78\\x9c' + block * count + z.flush() + adler.to_bytes(4, 'big'))";
    // Twenty blocks inflate to 320 MiB, and adding 7 to the checksum makes it wrong. The 128
    // blocks have a correct checksum but give 2^31 bytes, one more than an int32_t size can hold.
    const std::string wrongChecksum = support::RunPython(script, "", {"20", "7"});
    const std::string tooLargeForABuffer = support::RunPython(script, "", {"128", "0"});
    // A single block with error 0 must pass, which shows that the script's streams are otherwise
    // valid.
    ASSERT_EQ(Unzip(support::RunPython(script, "", {"1", "0"})).bytes.size(), 1u << 24);

    // Counting starts once the inputs exist. The limit of 128 MiB is below either output, so
    // neither may be held in full before it is refused.
    const support::AllocationCounter allocations;
    EXPECT_EQ(Unzip(wrongChecksum), Failed(-520));
    EXPECT_EQ(Unzip(tooLargeForABuffer), Failed(-520));
    EXPECT_LT(allocations.bytes(), 128u << 20);
}

}  // namespace
