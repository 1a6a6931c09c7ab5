/*
 * Pins down the binary record format from both ends: what the writers produce is compared with
 * what Python's struct module packs, and the readers are fed those same bytes. kPackRecord,
 * WriteRecord and ExpectRecord describe one record in three notations, so a change to a field or
 * to the order in one has to be made in the other two. The remaining tests use small hand-made
 * byte strings for the edges: windows, damaged counts, disposal, compression and the native
 * writer's fixed end. Many errors are compared by their exact text, which makes the message
 * formats part of the contract.
 */
#include <gmock/gmock.h>

#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "framework/foundation/serialize/unsafe_byte_writer.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"

namespace keln {
namespace {

using support::ErrorOf;
using support::HexBytes;
using testing::ElementsAreArray;

// Two lowercase digits for each byte, zero padded, which is the form Python's bytes.hex() prints,
// so both sides compare as text.
std::string Hex(ByteSpan bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

std::shared_ptr<const Bytes> Shared(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// One of each value, as Python's struct lays it out. The hash is the worked example 00 01 .. 0f.
constexpr const char* kPackRecord = R"(
import struct, sys
text = "Tiếng Việt".encode()
child = struct.pack("<i", 7) + struct.pack("<i", len(b"in")) + b"in"
record = (struct.pack("<B?hiIqf", 200, True, -2, -100000, 4000000000, -(1 << 40), 1.5)
          + struct.pack("<i", len(text)) + text
          + struct.pack("<IIII", 0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f)
          + struct.pack("<i", len(child)) + child
          + b"raw" + struct.pack("<i", 0))
sys.stdout.write(record.hex())
)";

// The child is complete before WriteChild puts it behind a four-byte length: 4 for the int, 4 for
// the string's count and 2 for its text make 10.
ByteWriter WriteRecord() {
    ByteWriter child;
    child.WriteInt(7);
    child.WriteString("in");
    ByteWriter writer;
    writer.WriteByte(200);
    writer.WriteBool(true);
    writer.WriteShort(-2);
    writer.WriteInt(-100000);
    writer.WriteUint(4000000000u);
    // The lower 32 bits of this value are all zero, so a writer that lost the upper half would
    // write 0 here.
    writer.WriteLong(-(int64_t{1} << 40));
    writer.WriteFloat(1.5f);
    writer.WriteString("Tiếng Việt");
    writer.WriteHash({0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f});
    writer.WriteChild(child);
    // No count is written for these three bytes; the reader has to know the length, and
    // ExpectRecord asks for 3.
    writer.WriteBytes(AsBytes("raw"));
    writer.WriteString("");
    return writer;
}

// Reads through the common interface, so one set of expectations serves both readers. No field
// carries a tag, so the reads must keep the order of the writes. A read past the window throws out
// of this function, which the truncation test relies on.
void ExpectRecord(IByteReader& reader) {
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadShort(), -2);
    EXPECT_EQ(reader.ReadInt(), -100000);
    EXPECT_EQ(reader.ReadUint(), 4000000000u);
    EXPECT_EQ(reader.ReadLong(), -(int64_t{1} << 40));
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_EQ(reader.ReadString(), "Tiếng Việt");
    // Each word lies in the bytes low byte first but prints from its high digit: 0x00010203 is
    // stored as 03 02 01 00 and shown as 00010203.
    EXPECT_EQ(reader.ReadHash().ToString(), "000102030405060708090a0b0c0d0e0f");
    const std::shared_ptr<IByteReader> child = reader.ReadChild();
    EXPECT_EQ(child->ReadInt(), 7);
    EXPECT_EQ(child->ReadString(), "in");
    EXPECT_EQ(child->byteAvailable(), 0);
    EXPECT_EQ(reader.ReadChars(3), "raw");
    EXPECT_EQ(reader.ReadString(), "");
    // Nothing left over shows that both sides agree on the total size and not only on the values.
    EXPECT_EQ(reader.byteAvailable(), 0);
}

TEST(ByteRecord, WritesWhatPythonsStructPacks) {
    const std::string expected = support::RunPython(kPackRecord);
    EXPECT_EQ(Hex(WriteRecord().ToBuffer()), expected);
}

TEST(ByteRecord, BothReadersReadWhatPythonsStructPacks) {
    const Bytes bytes = HexBytes(support::RunPython(kPackRecord));
    ByteReader managed(bytes);
    ExpectRecord(managed);
    // The native reader is given a bare pointer and a size, so `bytes` has to live until the reads
    // are over.
    UnsafeByteReader native(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    ExpectRecord(native);
}

TEST(ByteRecord, DoublesComeFromTheNativeWriterAndAreReadByAll) {
    const Bytes expected =
        HexBytes(support::RunPython("import struct, sys; sys.stdout.write(struct.pack('<dh', -0.1, 3).hex())"));
    // Exactly 8 bytes for the double and 2 for the short; the '<' in the Python format turns
    // padding off.
    Bytes buffer(10);
    UnsafeByteWriter writer(buffer.data(), 10);
    writer.WriteDouble(-0.1);
    writer.WriteShort(3);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(ByteReader(buffer).ReadDouble(), -0.1);
    EXPECT_EQ(UnsafeByteReader(buffer.data(), 0, 10).ReadDouble(), -0.1);
    UnSafeByteReaderStruct values(buffer.data(), 0, 10);
    EXPECT_EQ(values.ReadDouble(), -0.1);
    EXPECT_EQ(values.ReadShort(), 3);
}

TEST(ByteRecord, StringsCountTheirUtf8Bytes) {
    ByteWriter writer;
    writer.WriteString("");
    writer.WriteString("é");
    // Written as an int but read below as a string's count, which is how a negative count gets
    // into the bytes.
    writer.WriteInt(-5);
    writer.WriteInt(1);
    EXPECT_EQ(Hex(writer.ToBuffer()),
              "00000000"
              "02000000c3a9"
              "fbffffff"
              "01000000");
    ByteReader reader(writer.ToBuffer());
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadString(), "é");
    EXPECT_EQ(reader.ReadString(), "") << "a negative count is the empty string";
    EXPECT_EQ(reader.ReadInt(), 1) << "and only its count is read";
}

// The seven bytes are the mark ef bb bf, then 'A', a stray ff, 'B', and c3, which begins a
// two-byte character that never ends. The mark is kept as U+FEFF, while ff and c3 each turn into
// one U+FFFD. Both readers have to repair alike.
TEST(ByteRecord, MalformedTextIsRepairedAndAByteOrderMarkStays) {
    const Bytes bytes = HexBytes(
        "07000000"
        "efbbbf41ff42c3");
    for (const bool native : {false, true}) {
        std::unique_ptr<IByteReader> reader;
        if (native) {
            reader = std::make_unique<UnsafeByteReader>(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
        } else {
            reader = std::make_unique<ByteReader>(bytes);
        }
        EXPECT_EQ(reader->ReadString(), "\uFEFFA\uFFFDB\uFFFD");
    }
}

TEST(ByteRecord, ReadsPastTheWindowAreRefusedWithoutMoving) {
    ByteReader reader(Bytes(4));
    EXPECT_EQ(reader.ReadInt(), 0);
    EXPECT_EQ(reader.byteAvailable(), 0);
    // Caught by hand because the parameter name and the text are examined as well as the type.
    try {
        reader.ReadByte();
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.parameter(), "size");
        EXPECT_STREQ(error.what(), "p:4, size:1, end:4");
    }
    Bytes bytes(8);
    ByteReader large(bytes);
    large.ReadByte();
    // From position 1 this size ends at 2147483648, which a 32-bit sum cannot hold; a bounds check
    // that wrapped to a negative end would let the read through.
    EXPECT_EQ(ErrorOf([&] { large.ReadBytes(INT32_MAX); }), "p:1, size:2147483647, end:8");
    EXPECT_EQ(ErrorOf([&] { large.ReadChars(-1); }), "p:1, size:-1, end:8");
    UnsafeByteReader native(bytes.data(), 0, 8);
    native.ReadByte();
    EXPECT_EQ(ErrorOf([&] { native.ReadChars(INT32_MAX); }), "p:1, size:2147483647, end:8");
    EXPECT_EQ(large.position(), 1);
    EXPECT_EQ(native.position(), 1);
}

// Cuts the record at each length from empty to one byte short. The record ends in a four-byte
// count, so even the longest cut leaves the last read without its bytes.
TEST(ByteRecord, EveryTruncationEndsInTheWindowError) {
    const Bytes whole = WriteRecord().ToBuffer();
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        ByteReader managed(cut);
        EXPECT_THROW(ExpectRecord(managed), ArgumentOutOfRangeError) << size;
        // This stands outside EXPECT_THROW, so construction must succeed even for size 0, where
        // data() may be null; the error has to come from the reads.
        UnsafeByteReader native(cut.data(), 0, static_cast<int32_t>(size));
        EXPECT_THROW(ExpectRecord(native), ArgumentOutOfRangeError) << size;
    }
}

TEST(ByteRecord, DamagedCountsStayInsideTheirBytes) {
    // A string and a child whose counts claim more than there is, and a child whose count reaches past its parent.
    for (const std::string hex : {"ffffff7f41", "05000000414243",
                                  "0a000000"
                                  "01000000"
                                  "ffffff"}) {
        ByteReader reader(HexBytes(hex));
        EXPECT_THROW(
            {
                reader.ReadString();
                reader.ReadChild()->ReadChild();
            },
            ArgumentOutOfRangeError)
            << hex;
    }
    // The child covers positions 4 to 12 of 14 bytes. Its own count of 6 is read first, so the
    // grandchild would run from 8 to 14. That fits the array but not the child, hence the end of
    // 12 in the message.
    ByteReader nested(
        HexBytes("08000000"
                 "06000000"
                 "aabbccdd"
                 "eeff"));
    const std::shared_ptr<IByteReader> child = nested.ReadChild();
    EXPECT_THAT(ErrorOf([&] { child->ReadChild(); }), "p:8, size:6, end:12");
}

TEST(ByteRecord, ChildrenShareTheBytesAndResetToTheirOwnStart) {
    ByteWriter inner;
    inner.WriteInt(11);
    inner.WriteInt(12);
    ByteWriter outer;
    outer.WriteByte(1);
    outer.WriteChild(inner);
    outer.WriteByte(2);
    ByteReader reader(outer.ToBuffer());
    reader.ReadByte();
    const std::shared_ptr<IByteReader> child = reader.ReadChild();
    // 1 byte, 4 of count and 8 of content: ReadChild moves the parent past the whole child at
    // once, and reading the child later does not move the parent again.
    EXPECT_EQ(reader.position(), 13);
    EXPECT_EQ(child->ReadInt(), 11);
    // Goes back to the child's first byte at position 5, not to the start of the array it shares.
    child->Reset();
    EXPECT_EQ(child->ReadInt(), 11);
    EXPECT_EQ(child->ToBuffer(), inner.ToBuffer());
    EXPECT_EQ(reader.ReadByte(), 2);
}

// The zero count sits at the very end of the bytes. The managed reader returns a child with
// nothing in it, but both pointer-based readers refuse a size of 0 with the window error, so data
// that may hold an empty child needs the managed reader.
TEST(ByteRecord, EmptyChildrenPassOnlyTheManagedReader) {
    ByteWriter writer;
    writer.WriteChild(ByteWriter());
    const Bytes bytes = writer.ToBuffer();
    EXPECT_EQ(Hex(bytes), "00000000");
    EXPECT_EQ(ByteReader(bytes).ReadChild()->byteAvailable(), 0);
    UnsafeByteReader native(bytes.data(), 0, 4);
    EXPECT_EQ(ErrorOf([&] { native.ReadChild(); }), "p:4, size:0, end:4");
    UnSafeByteReaderStruct values(bytes.data(), 0, 4);
    EXPECT_EQ(ErrorOf([&] { values.ReadStruct(); }), "p:4, size:0, end:4");
}

// A window of 10 bytes from offset 10 in an array of 30. position() counts from the start of the
// array, while length() and byteAvailable() count within the window.
TEST(ByteRecord, WindowsCountFromTheStartOfTheArray) {
    Bytes bytes(30);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    const Bytes window(bytes.begin() + 10, bytes.begin() + 20);
    ByteReader managed(Shared(bytes), 10, 10);
    UnsafeByteReader native(bytes.data(), 10, 10);
    EXPECT_EQ(managed.position(), 10);
    EXPECT_EQ(managed.length(), 10);
    EXPECT_EQ(managed.byteAvailable(), 10);
    EXPECT_THAT(managed.ReadBytes(3), ElementsAreArray({10, 11, 12}));
    EXPECT_THAT(native.ReadBytes(3), ElementsAreArray({10, 11, 12}));
    EXPECT_EQ(managed.ToBuffer(), window) << "the whole window";
    EXPECT_EQ(native.ToBuffer(), Bytes(window.begin() + 3, window.end())) << "the unread rest";
    EXPECT_EQ(native.byteAvailable(), 7);
    // Three bytes have been read, so 13 + 8 = 21 is one past the window's end, although the array
    // goes on to 30.
    EXPECT_EQ(ErrorOf([&] { managed.ReadBytes(8); }), "p:13, size:8, end:20");
    // A negative offset, a negative size, 25 + 6 = 31 in an array of 30, and an offset whose sum
    // with the size overflows an int.
    for (const auto& [offset, size] : {std::pair{-1, 5}, {0, -1}, {25, 6}, {INT32_MAX, 1}}) {
        EXPECT_THROW(ByteReader(Shared(bytes), offset, size), OutOfRangeError) << offset << " " << size;
    }
    // The native reader is not told how long the array is, so it can refuse only what its own
    // arguments show: an overflowing end, or a null pointer with a size.
    EXPECT_THROW(UnsafeByteReader(bytes.data(), INT32_MAX, 1), OutOfRangeError);
    EXPECT_THROW(UnsafeByteReader(nullptr, 0, 1), OutOfRangeError);
}

// ReadChars takes zero or less as the empty string, while ReadBytes accepts zero but throws on a
// negative size, without the positions that the window error names.
TEST(ByteRecord, UnsafeReaderAnswersEmptyAndNegativeLengthsItsOwnWay) {
    Bytes bytes(2);
    UnsafeByteReader native(bytes.data(), 0, 2);
    EXPECT_EQ(native.ReadChars(0), "");
    EXPECT_EQ(native.ReadChars(-3), "");
    EXPECT_TRUE(native.ReadBytes(0).empty());
    EXPECT_EQ(ErrorOf([&] { native.ReadBytes(-1); }), "Out of Range");
    // Uses up both bytes. ToBuffer of the native reader returns what is unread, so it is empty
    // from here on.
    native.ReadShort();
    EXPECT_TRUE(native.ToBuffer().empty());
    ByteReader managed(bytes);
    EXPECT_TRUE(managed.ReadBytes(0).empty());
    EXPECT_EQ(managed.ReadChars(0), "");
}

TEST(ByteRecord, DisposedReadersRefuseEveryRead) {
    const Bytes bytes = WriteRecord().ToBuffer();
    ByteReader managed(bytes);
    UnsafeByteReader native(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    for (IByteReader* reader : std::initializer_list<IByteReader*>{&managed, &native}) {
        // One byte is read first, so that the check after the refused reads can tell an unmoved
        // position from a reset one.
        reader->ReadByte();
        reader->Dispose();
        const std::vector<std::function<void()>> reads = {
            [&] { reader->ReadByte(); },  [&] { reader->ReadBool(); },   [&] { reader->ReadShort(); },
            [&] { reader->ReadInt(); },   [&] { reader->ReadUint(); },   [&] { reader->ReadFloat(); },
            [&] { reader->ReadLong(); },  [&] { reader->ReadDouble(); }, [&] { reader->ReadString(); },
            [&] { reader->ReadHash(); },  [&] { reader->ReadChild(); },  [&] { reader->ReadChars(2); },
            [&] { reader->ReadBytes(2); }};
        for (const auto& read : reads) EXPECT_EQ(ErrorOf(read), "stream disposed");
        EXPECT_EQ(reader->byteAvailable(), static_cast<int32_t>(bytes.size()) - 1);
        // Disposal refuses reads, but Reset and ToBuffer still work.
        reader->Reset();
        EXPECT_FALSE(reader->ToBuffer().empty());
    }
    // Zero-length requests to the native reader are answered even after disposal, unlike the reads
    // of 2 in the list above.
    EXPECT_EQ(native.ReadChars(0), "");
    EXPECT_TRUE(native.ReadBytes(0).empty());
}

TEST(ByteRecord, CompressedContentIsAZlibStreamThatReadersInflate) {
    ByteWriter writer = WriteRecord();
    const Bytes plain = writer.ToBuffer();
    writer.Compress();
    // Compress replaces the content and sets the position to 0, yet ToBuffer still returns the
    // whole stream: how much there is does not follow from the position.
    EXPECT_EQ(writer.position(), 0);
    const Bytes compressed = writer.ToBuffer();
    EXPECT_EQ(Hex(ByteSpan(compressed).first(2)), "789c");
    const std::string inflated = support::RunPython(
        "import sys, zlib; sys.stdout.write(zlib.decompress(sys.stdin.buffer.read()).hex())", AsText(compressed));
    EXPECT_EQ(inflated, Hex(plain));

    // Level 9 gives another zlib header than the 789c above, so the reader has to accept more than
    // its own writer's streams.
    const Bytes fromPython = HexBytes(support::RunPython(
        "import sys, zlib; sys.stdout.write(zlib.compress(bytes.fromhex(sys.stdin.read()), 9).hex())", Hex(plain)));
    ByteReader reader(fromPython);
    reader.Decompress();
    EXPECT_EQ(reader.position(), 0);
    EXPECT_EQ(reader.length(), static_cast<int32_t>(plain.size()));
    ExpectRecord(reader);

    writer.Clear();
    EXPECT_TRUE(writer.ToBuffer().empty());
}

TEST(ByteRecord, FailedCompressionChangesNothing) {
    ByteWriter writer;
    writer.WriteInt(5);
    // zlib's levels end at 9, so 12 fails, and the four bytes already written must survive.
    EXPECT_EQ(ErrorOf([&] { writer.Compress(12); }), "zip fail err: 1");
    EXPECT_EQ(Hex(writer.ToBuffer()), "05000000");
    ByteReader reader(HexBytes("0102030405"));
    // Moves off the start, so that a position of 1 after the failure proves that nothing was
    // reset.
    reader.ReadByte();
    EXPECT_EQ(ErrorOf([&] { reader.Decompress(); }), "zip fail err: -520");
    EXPECT_EQ(reader.position(), 1);
    EXPECT_EQ(reader.ReadByte(), 2);
}

// Each write returns the position after it: 4 for the int, 7 after three of the six letters, 9
// after "xy".
TEST(ByteRecord, WriterPositionsAndCopies) {
    ByteWriter writer;
    EXPECT_EQ(writer.WriteInt(1), 4);
    EXPECT_EQ(writer.WriteBytes(AsBytes("abcdef"), 2, 3), 7);
    EXPECT_EQ(writer.WriteBytes(AsBytes("xy")), 9);
    // The last pair adds up to 6, the length of the text, so a check of the sum alone would accept
    // it; offset and count need checks of their own.
    for (const auto& [offset, count] : {std::pair{-1, 1}, {0, 7}, {5, 2}, {2, -2}, {7, -1}}) {
        EXPECT_THROW(writer.WriteBytes(AsBytes("abcdef"), offset, count), OutOfRangeError) << offset << " " << count;
    }
    // 9 + 4 + 9 = 22. The count must be the length from before the call, and the source bytes must
    // survive the buffer's growth, since source and target are one object.
    EXPECT_EQ(writer.WriteChild(writer), 22) << "a writer may write itself";
    const Bytes all = writer.ToBuffer();
    EXPECT_EQ(Hex(all),
              "01000000636465"
              "7879"
              "09000000"
              "01000000636465"
              "7879");
    EXPECT_THROW(writer.ToBuffer(1), OutOfRangeError);
    // Less than the 22 bytes already written, so it is refused; the larger request below leaves
    // the content as it was.
    EXPECT_THROW(writer.Reserve(10), OutOfRangeError);
    writer.Reserve(1000);
    EXPECT_EQ(writer.ToBuffer(), all);
    writer.Dispose();
    EXPECT_EQ(ErrorOf([&] { writer.WriteInt(1); }), "stream disposed");
}

TEST(ByteRecord, NativeWriterStopsAtItsEnd) {
    Bytes buffer(16);
    UnsafeByteWriter writer(buffer.data(), 16);
    EXPECT_TRUE(writer);
    writer.WriteLong(1);
    writer.WriteLong(2);
    try {
        writer.WriteLong(3);
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.parameter(), "size");
        // The native writer's text has a space after "size:" and "end:", which the readers' text
        // has not.
        EXPECT_STREQ(error.what(), "p:16, size: 8, end: 16");
    }
    EXPECT_EQ(writer.Length(), 16);
    EXPECT_EQ(writer.byteAvailable(), 0);

    Bytes small(12);
    UnsafeByteWriter ints(small.data(), 12);
    const int32_t values[] = {1, -1, 3};
    // 0x40000001 ints are 4294967300 bytes. A 32-bit product would wrap to 4 and pass, after which
    // the copy would run far beyond the three values.
    EXPECT_EQ(ErrorOf([&] { ints.WriteInts(values, 0x40000001); }), "p:0, size: 4294967300, end: 12");
    EXPECT_EQ(ErrorOf([&] { ints.WriteBytes(values, -1); }), "p:0, size: -1, end: 12");
    ints.WriteInts(values, 2);
    // A second writer over the last four bytes of the same array. An empty block is accepted and
    // writes nothing; `ints` does not fit, and the zeros at the end show that no part of it was
    // copied.
    UnsafeByteWriter rest(small.data() + 8, 4);
    rest.WriteBlock(UnsafeByteWriter());
    EXPECT_THROW(rest.WriteBlock(ints), ArgumentOutOfRangeError);
    EXPECT_EQ(Hex(small), "01000000ffffffff00000000");
    EXPECT_FALSE(UnsafeByteWriter());
    EXPECT_THROW(UnsafeByteWriter(nullptr, 4), ArgumentError);
}

TEST(ByteRecord, ReaderStructsAreIndependentValues) {
    const Bytes bytes = HexBytes(
        "06000000"
        "0100"
        "02000000"
        "ff");
    UnSafeByteReaderStruct parent(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    // Moves the parent by 4 + 6 bytes at once, so its next byte is the ff at index 10, however far
    // the child or its copy has read.
    UnSafeByteReaderStruct child = parent.ReadStruct();
    UnSafeByteReaderStruct copy = child;
    EXPECT_EQ(child.ReadShort(), 1);
    EXPECT_EQ(child.ReadInt(), 2);
    EXPECT_EQ(child.byteAvailable(), 0);
    EXPECT_EQ(copy.ReadShort(), 1) << "a copy keeps its own place";
    EXPECT_EQ(parent.ReadByte(), 0xff);
    EXPECT_THROW(parent.ReadByte(), ArgumentOutOfRangeError);
    parent.Reset();
    EXPECT_EQ(parent.ReadInt(), 6);
}

}  // namespace
}  // namespace keln
