/*
 * Covers the field encodings that ByteArrayTools lays over ByteWriter and ByteReader. A string is
 * written as an index into a pool, and reading it back takes a table in the same order; an array
 * is a count and its elements. Readers of whole types are looked up in a registry that lasts as
 * long as the process, so what one test registers stays for those that follow. Tests that depend
 * on the registry therefore use types of their own or run in a process of their own.
 */
#include <gmock/gmock.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/reflect/registration.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using support::ErrorOf;
using support::HexBytes;
using testing::ElementsAre;
using testing::HasSubstr;

namespace Tools = ByteArrayTools;

std::string Hex(ByteSpan bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

struct Badge {
    int32_t level = 0;
    std::string title;
};

// Has the shape that Register takes: a reader and a string table in, a value out. The title is an
// index into `strings`, so a badge takes 8 bytes however long its title is.
Badge ReadBadge(IByteReader& ba, StringTable strings) {
    Badge badge;
    badge.level = ba.ReadInt();
    badge.title = Tools::ReadString(ba, strings);
    return badge;
}

// "a" gets 0, "b" gets 1, the second "a" finds 0 again and the empty string takes an entry of its
// own, 2: four writes, three entries.
TEST(FieldCodec, PooledStringsAreIndexesInFirstSeenOrder) {
    ByteWriter writer;
    ValuePool<std::string> pool;
    for (const char* text : {"a", "b", "a", ""}) Tools::WriteString(writer, text, pool);
    EXPECT_EQ(Hex(writer.ToBuffer()),
              "00000000"
              "01000000"
              "00000000"
              "02000000");
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.Item(1), "b");
    EXPECT_THROW(pool.Item(3), OutOfRangeError);
    pool.Dispose();
    // 1 is the index "b" had before, so Dispose has kept the entries; an emptied pool would answer
    // 0.
    EXPECT_EQ(pool.Add("b"), 1) << "a disposed pool stays usable";

    const std::vector<std::string> table = {"a", "b"};
    ByteReader reader(
        HexBytes("01000000"
                 "02000000"
                 "ffffffff"));
    EXPECT_EQ(Tools::ReadString(reader, table), "b");
    // Index 2 is one past the table's two entries, and the next, ffffffff, is -1; both have to be
    // refused.
    EXPECT_THROW(Tools::ReadString(reader, table), OutOfRangeError);
    EXPECT_THROW(Tools::ReadString(reader, table), OutOfRangeError);
}

TEST(FieldCodec, ValueFieldsMatchPythonsStruct) {
    ByteWriter writer;
    Tools::WriteVec2(writer, {1, -2});
    Tools::WriteVec3(writer, {0.5f, 3, 4});
    Tools::WriteVec4(writer, {1, 2, 3, 4});
    Tools::WriteRect(writer, {10, 20, 30.5f, 40});
    // The channels are stored as blue, green, red, alpha, so {1, 0.5, 0, 1} becomes 00 7f ff ff.
    Tools::WriteColor(writer, {1, 0.5f, 0, 1});
    const std::string expected = support::RunPython(
        "import struct, sys; sys.stdout.write((struct.pack('<2f3f4f4f', 1, -2, 0.5, 3, 4, 1, 2, 3, 4, 10, 20, 30.5, 40)"
        " + struct.pack('<BBBB', 0x00, 0x7f, 0xff, 0xff)).hex())");
    EXPECT_EQ(Hex(writer.ToBuffer()), expected);

    ByteReader reader(writer.ToBuffer());
    EXPECT_EQ(Tools::ReadVec2(reader), Vector2(1, -2));
    EXPECT_EQ(Tools::ReadVec3(reader), Vector3(0.5f, 3, 4));
    EXPECT_EQ(Tools::ReadVec4(reader), Vector4(1, 2, 3, 4));
    EXPECT_EQ(Tools::ReadRect(reader), Rect(10, 20, 30.5f, 40));
    // Green does not come back as 0.5: 0.5 * 255 = 127.5 is cut to 127 when written, and 127 *
    // 0.003921569 is about 0.498.
    EXPECT_EQ(Tools::ReadColor(reader), Color(1, 127 * 0.003921569f, 0, 1));
}

// 0.999 * 255 is about 254.7 and gives fe, where rounding would give ff. Values outside 0 to 1 end
// at the nearer bound, and NaN becomes 0.
TEST(FieldCodec, ColourChannelsAreTruncatedBytes) {
    struct Case {
        float channel;
        std::string byte;
    };
    for (const Case& test : {Case{0.999f, "fe"}, Case{0.5f, "7f"}, Case{1, "ff"}, Case{0, "00"}, Case{1.5f, "ff"},
                             Case{-0.2f, "00"}, Case{std::nanf(""), "00"}}) {
        ByteWriter writer;
        // The third channel is blue, which is written first, so the byte under test leads the
        // text.
        Tools::WriteColor(writer, {0, 0, test.channel, 0});
        EXPECT_EQ(Hex(writer.ToBuffer()), test.byte + "000000") << test.channel;
    }
}

TEST(FieldCodec, ArraysAreACountAndTheirElements) {
    ByteWriter writer;
    ValuePool<std::string> pool;
    Tools::WriteArray<int32_t>(writer, {}, pool);
    Tools::WriteArray<Vector2>(writer, {{1, 2}, {3, 4}}, pool);
    // Elements that are strings go through the pool as well, so the second "x" is index 0 again
    // and the array takes 4 + 3 * 4 bytes.
    Tools::WriteArray<std::string>(writer, {"x", "y", "x"}, pool);
    Tools::WriteArray<bool>(writer, {true, false}, pool);
    EXPECT_EQ(Hex(writer.ToBuffer()),
              "00000000"
              "02000000"
              "0000803f00000040"
              "0000404000008040"
              "03000000"
              "000000000100000000000000"
              "02000000"
              "0100");
    const std::vector<std::string> table = {"x", "y"};
    ByteReader reader(writer.ToBuffer());
    EXPECT_TRUE(Tools::ReadArray<int32_t>(reader, table).empty());
    EXPECT_THAT(Tools::ReadArray<Vector2>(reader, table), ElementsAre(Vector2(1, 2), Vector2(3, 4)));
    EXPECT_THAT(Tools::ReadArray<std::string>(reader, table), ElementsAre("x", "y", "x"));
    EXPECT_THAT(Tools::ReadArray<bool>(reader, table), ElementsAre(true, false));
    EXPECT_TRUE(ZeroBuffer<int32_t>::Buffer.empty());
}

TEST(FieldCodec, LongsAndDoublesAreReadButNotWritten) {
    ByteWriter writer;
    ValuePool<std::string> pool;
    EXPECT_THAT(ErrorOf([&] { Tools::WriteArray<int64_t>(writer, {1, 2}, pool); }), HasSubstr("has no ByteWriter"));
    EXPECT_THAT(ErrorOf([&] { Tools::WriteArray<double>(writer, {1}, pool); }), HasSubstr("has no ByteWriter"));
    // The missing writer is noticed before the count goes out; a count without its elements would
    // shift whatever is written next.
    EXPECT_EQ(writer.position(), 0) << "nothing is written";
    ByteReader reader(
        HexBytes("02000000"
                 "0100000000000000"
                 "feffffffffffffff"));
    EXPECT_THAT(Tools::ReadArray<int64_t>(reader, {}), ElementsAre(1, -2));
}

TEST(FieldCodec, DamagedArrayCountsFailWithoutReserving) {
    // Two billion longs would ask for 16 GiB before the reads fail.
    ByteReader huge(
        HexBytes("ffffff7f"
                 "0100000000000000"));
    EXPECT_THROW(Tools::ReadArray<int64_t>(huge, {}), ArgumentOutOfRangeError);
    ByteReader negative(HexBytes("ffffffff"));
    // A negative count is an error for an array, whereas ByteReader takes a negative string count
    // as the empty string.
    EXPECT_THROW(Tools::ReadArray<int32_t>(negative, {}), OutOfRangeError);
}

TEST(FieldCodec, TypesWithoutAReaderFailBeforeReading) {
    // The readers are the process's: a type that no test registers.
    struct Unread {
        int32_t level = 0;
    };
    ByteReader reader(
        HexBytes("01000000"
                 "07000000"));
    // Arrays and single values fail with different texts, but both before the first byte is taken,
    // so position() is still 0. Get only looks the type up and answers null instead of throwing.
    EXPECT_THAT(ErrorOf([&] { Tools::ReadArray<Unread>(reader, {}); }), HasSubstr("has no Reader"));
    EXPECT_THAT(ErrorOf([&] { Tools::Read<Unread>(reader, {}); }), HasSubstr("no serialize function found at "));
    EXPECT_EQ(reader.position(), 0);
    EXPECT_EQ(Tools::Get<Unread>(), nullptr);
    EXPECT_EQ(Tools::Get(TypeOf<Unread>()), nullptr);
}

TEST(FieldCodec, RegisteredReadersServeTheirTypeAndItsArrays) {
    // Registering the element type is enough for ReadArray<Badge> too. The bytes hold one badge
    // (5, index 1), then the count 2 and the badges (1, index 0) and (2, index 0).
    Tools::Register<Badge>(&ReadBadge);
    const std::vector<std::string> table = {"gold", "iron"};
    ByteReader reader(
        HexBytes("05000000"
                 "01000000"
                 "02000000"
                 "01000000"
                 "00000000"
                 "02000000"
                 "00000000"));
    const Badge one = Tools::Read<Badge>(reader, table);
    EXPECT_EQ(one.level, 5);
    EXPECT_EQ(one.title, "iron");
    const std::vector<Badge> two = Tools::ReadArray<Badge>(reader, table);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].title, "gold");

    // A reader that walks fields by type gets values.
    ByteReader vectors(
        HexBytes("0000803f00000040"
                 "01000000"
                 "0000404000008040"));
    // Here the type is known only at run time: the reader is found by its type and returns a Value
    // that FromValue turns back.
    const Value first = Tools::Get(TypeOf<Vector2>())->ReadObject(vectors, table);
    EXPECT_EQ(FromValue<Vector2>(first), Vector2(1, 2));
    const Value list = Tools::Get(TypeOf<std::vector<Vector2>>())->ReadObject(vectors, table);
    EXPECT_EQ(FromValue<std::vector<Vector2>>(list), std::vector<Vector2>({{3, 4}}));
}

TEST(FieldCodec, RegisteringATypeAgainKeepsTheFirstReader) {
    // What a type registers first stays for the rest of the process.
    support::InOwnProcess([&] {
        support::LogCapture log;
        // Were this reader to replace the first one, the read below would give 99 and not 7.
        Tools::Register<int32_t>([](IByteReader&, StringTable) { return 99; });
        GlobalLogger::Release();
        ASSERT_EQ(log.messages(LogType::Error).size(), 1u);
        EXPECT_THAT(log.messages(LogType::Error)[0], HasSubstr("[GlobalLog]int already registed"));
        ByteReader reader(HexBytes("07000000"));
        EXPECT_EQ(Tools::Read<int32_t>(reader, {}), 7);

        // An array type that already has a reader of its own is a duplicate key once its element is added.
        struct Loose {};
        Tools::Register<std::vector<Loose>>([](IByteReader&, StringTable) { return std::vector<Loose>(); });
        // Loose is entered first and its array type second. The second step meets the reader
        // registered above and throws, but the first is not undone, so Get still finds Loose.
        EXPECT_THROW(Tools::Register<Loose>([](IByteReader&, StringTable) { return Loose(); }), ArgumentError);
        EXPECT_NE(Tools::Get<Loose>(), nullptr);
    });
}

// The type passed in decides the width, not the values: two ints go out as two-byte elements for
// int16_t. A value that does not fit, such as 70000 with a limit of 32767, is refused and not cut
// short.
TEST(FieldCodec, TypeErasedWritersCheckTheirValues) {
    ByteWriter writer;
    ValuePool<std::string> pool;
    const Value::List items = {Value(1), Value(2)};
    Tools::WriteArray(writer, items, pool, TypeOf<int16_t>());
    EXPECT_EQ(Hex(writer.ToBuffer()),
              "02000000"
              "0100"
              "0200");
    EXPECT_THROW(Tools::WriteArray(writer, {Value("one")}, pool, TypeOf<int32_t>()), ConversionError);
    EXPECT_THROW(Tools::WriteArray(writer, {Value()}, pool, TypeOf<std::string>()), ArgumentError)
        << "a pooled record has no null string";
    EXPECT_THROW(Tools::WriteArray(writer, {Value(70000)}, pool, TypeOf<int16_t>()), ConversionError);
}

TEST(FieldCodec, ZipAndUnzipAgreeWithPython) {
    const Bytes plain = support::NoiseBytes(300);
    const Bytes packed = Tools::Zip(plain, 9);
    const std::string inflated = support::RunPython(
        "import sys, zlib; sys.stdout.write(zlib.decompress(sys.stdin.buffer.read()).hex())", AsText(packed));
    EXPECT_EQ(inflated, Hex(plain));
    EXPECT_EQ(Tools::UnZip(packed), plain);
    // Even no input gives a complete stream of 8 bytes: the header, an empty block and the
    // checksum 1.
    EXPECT_EQ(Hex(Tools::Zip({})), "789c030000000001");
    EXPECT_TRUE(Tools::UnZip(Tools::Zip({})).empty());
    EXPECT_EQ(ErrorOf([] { Tools::UnZip(AsBytes("no stream")); }), "zip fail err: -520");
}

// Zero() hands the same object to each caller, so an Add that kept its item would show up for the
// others. Add drops the item without an error although IsReadOnly is false, while begin and Remove
// throw.
TEST(FieldCodec, TheEmptyCollectionStaysEmpty) {
    ZeroCollection<int32_t>& zero = ZeroCollection<int32_t>::Zero();
    zero.Add(3);
    EXPECT_EQ(zero.Count(), 0);
    EXPECT_FALSE(zero.Contains(3));
    EXPECT_FALSE(zero.IsReadOnly());
    EXPECT_EQ(&zero, &ZeroCollection<int32_t>::Zero());
    EXPECT_THROW(zero.begin(), InvalidOperationError);
    EXPECT_THROW(zero.Remove(3), InvalidOperationError);
}

}  // namespace
}  // namespace keln
