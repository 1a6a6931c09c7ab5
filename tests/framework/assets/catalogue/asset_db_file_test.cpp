/*
 * Checks that a catalogue survives the trip between bytes and an AssetDB, in the current layout
 * and in an older one. The bytes come from a Python script that builds the layout on its own, from
 * ByteWriter helpers that build odd or damaged bodies by hand, and from AssetDB::Write. They reach
 * AssetDBDecoder directly, with true as second argument when the body is not compressed, or
 * through AssetDBReader, which takes files from the fixture's folders. Damaged input ends either
 * in an exception or in a false result, and the tests pin down which.
 */
#include "framework/assets/catalogue/asset_db_file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/core/error.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"

namespace keln {
namespace {

using testing::HasSubstr;

// The script shares no code with the C++ writer, so a mistake made alike in reading and writing
// cannot hide. A block is a four-byte little-endian length, which does not count itself, followed
// by the content. Records must be built before string_block, because s() adds to the string table
// while they are built. For kind 2 and n = 1 the record holds Assets/Res/k2/r1.bin, bundles/b1 and
// a hash starting with 201. The output is two lines of hex, the compressed file and then the plain
// body.
const char* const kCatalogueWriter = R"py(
# Writes a catalogue holding one or two records of every kind, the way the client lays it out, and prints the zlib
# stream as hex. Kinds come in the order of the client's sheets; strings are numbered as the writer first meets them.
import struct, sys, zlib

ORDER = [1, 3, 2, 15, 4, 6, 5, 7, 9, 0, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23]
ADDRESS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 17, 20, 22}
DATA = {11, 12, 13, 14, 19, 21, 23}

pool, strings = {}, []
def s(text):
    if text not in pool:
        pool[text] = len(strings)
        strings.append(text)
    return struct.pack('<i', pool[text])

def block(content):
    return struct.pack('<i', len(content)) + content

def hash_of(n):
    return struct.pack('<4I', n, n * 3, 0xDEADBEEF, n + 0x80000000)

def record(kind, n):
    path = 'Assets/Res/k%d/r%d.bin' % (kind, n)
    if kind in ADDRESS:
        body = s(path) + s('bundles/b%d' % (n % 2)) + hash_of(kind * 100 + n)
    elif kind == 0:
        deps = ['bundles/b1', 'Assets/Res/Lang/zh'] if n == 0 else []
        body = struct.pack('<q', 1000 + n) + hash_of(n + 7) + struct.pack('<qi', 4096 * n, n % 3)
        body += s('bundles/b%d' % n) + struct.pack('<i', len(deps)) + b''.join(s(d) for d in deps)
    elif kind in DATA or kind == 18:
        body = struct.pack('<q', -5 - n) + hash_of(kind + n) + struct.pack('<qi', 77 * n, (n + 1) % 3) + s(path)
        if kind == 21:
            body += struct.pack('<i', 7 * n)
    elif kind == 16:
        body = s('icon_%d' % n) + s('Assets/Res/k2/r%d.bin' % n) + struct.pack('<Bff', n % 2, 12.5 * n, 0.25)
    return block(struct.pack('<i', kind) + body)

sheets = b''
for kind in ORDER:
    records = [record(kind, n) for n in range(2)]
    sheets += block(struct.pack('<ii', kind, len(records)) + b''.join(records))
string_block = struct.pack('<i', len(strings)) + b''.join(block(t.encode()) for t in strings)
body = struct.pack('<Iiq', 0xAB4FF4BA, 3, 0x0102030405060708) + block(string_block) + block(sheets)
sys.stdout.write(zlib.compress(body).hex() + '\n' + body.hex())
)py";

// Takes two hex digits at a time, so "4f" gives 79. A single character left over at the end is
// dropped, and std::stoi throws on a pair it cannot read as a number.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

struct PythonCatalogue {
    Bytes file;
    Bytes body;
};

// Splits at the first newline. Keeping the plain body next to the compressed file lets a test cut
// it or compare it without unpacking.
PythonCatalogue WrittenByPython() {
    const std::string out = support::RunPython(kCatalogueWriter);
    const size_t split = out.find('\n');
    return {FromHex(out.substr(0, split)), FromHex(out.substr(split + 1))};
}

// A failed read is recorded as a test failure but does not stop the test, so the caller goes on
// with whatever is in the buffer.
Bytes ReadAll(const std::string& path) {
    Bytes bytes;
    EXPECT_TRUE(FileTools::ReadFile(path, bytes));
    return bytes;
}

// GoogleTest builds a new fixture object for each test, so folders and captured messages are not
// carried over in these members.
class CatalogueFile : public testing::Test {
protected:
    CatalogueFolders folders;
    support::LogCapture log;
};

TEST_F(CatalogueFile, EveryKindWrittenByAnotherWriterIsReadAndWrittenBackToTheSameBody) {
    const PythonCatalogue python = WrittenByPython();
    auto db = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(python.file));
    // All eight bytes of this code differ, so a wrong byte order or a cut to 32 bits would show.
    EXPECT_EQ(db->versionCode, 0x0102030405060708);
    for (const auto& sheet : db->sheets()) EXPECT_EQ(sheet->size(), 2) << AssetTypeName(sheet->type());

    const auto bundle = db->SelectOne<Asset_Bundle>(AssetType::Bundle, "bundles/b0");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->version(), 1000);
    EXPECT_EQ(bundle->installVersion, 1000);
    EXPECT_EQ(bundle->dependencies, (std::vector<std::string>{"bundles/b1", "Assets/Res/Lang/zh"}));
    const auto texture = db->SelectOne<Asset_Texture>(AssetType::Texture, "Assets/Res/k2/r1.bin");
    ASSERT_TRUE(texture);
    // Record 1 names bundles/b1 because 1 % 2 is 1. The guid must lead to the same record as the
    // path, and bundle() must arrive at the record that the bundle sheet holds under this name.
    EXPECT_EQ(texture->bundleName, "bundles/b1");
    EXPECT_EQ(db->Sheet(AssetType::Texture)->SelectOne(texture->guid), texture);
    EXPECT_EQ(texture->bundle(), db->SelectOne(AssetType::Bundle, "bundles/b1"));
    const auto buffer = db->SelectOne<Asset_Buffer>(AssetType::Buffer, "Assets/Res/k21/r1.bin");
    ASSERT_TRUE(buffer);
    // Both values follow from n = 1 in the script: 7 * 1 = 7, and -5 - 1 = -6, which also shows
    // that the version is read as signed.
    EXPECT_EQ(static_cast<int32_t>(buffer->bufferType), 7);
    EXPECT_EQ(buffer->version(), -6);
    const auto icon = db->SelectOne<Asset_Icon>(AssetType::Icon, "icon_1");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->file, "Assets/Res/k2/r1.bin");
    EXPECT_EQ(icon->iconType, IconType::Movie);
    EXPECT_FLOAT_EQ(icon->width, 12.5f);

    const std::string path = folders.CacheFile("out/bundle.ver");
    db->Write(path);
    // The unpacked bodies are compared, since two zlib encoders may pack the same bytes
    // differently. Equality holds only if Write keeps the order of sheets and records and numbers
    // strings as it first meets them.
    EXPECT_EQ(ByteArrayTools::UnZip(ReadAll(path)), python.body);
}

TEST_F(CatalogueFile, EmptyCatalogueHasItsWorkedSizeAndReadsBack) {
    auto db = std::make_shared<AssetDB>();
    db->versionCode = -42;
    db->Write();
    const Bytes body = ByteArrayTools::UnZip(ReadAll(HotfixDll::currentBundleFile()));
    // The header takes 4 + 4 + 8 = 16 bytes and the string block 4 + 4 = 8 (length, count of
    // zero). The sheets block has a length of 4 and then 24 empty sheets of 12 bytes each (length,
    // kind, count), 292 in all. 16 + 8 + 292 = 316.
    EXPECT_EQ(body.size(), 316u);

    std::shared_ptr<AssetDB> read;
    ASSERT_TRUE(AssetDBReader::ReadCurrent(read));
    EXPECT_EQ(read->versionCode, -42);
    EXPECT_EQ(read->sheets().size(), 24u);
    EXPECT_EQ(read->storage, StoragePath::Persist);
    // The test puts no version file beside the catalogue, and the version is then 0. The total
    // below is the size of the unpacked body, not of the file on disk.
    EXPECT_EQ(read->version.version, 0);
    EXPECT_EQ(read->bufferSize.total, 316);
}

TEST_F(CatalogueFile, ReadersReportMissingFilesAndTakeTheVersionBeside) {
    // The pointer starts out set, to show that a failed read clears it instead of leaving the
    // earlier catalogue in the caller's hands.
    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
    EXPECT_FALSE(AssetDBReader::ReadCurrent(db));
    EXPECT_FALSE(db);
    EXPECT_FALSE(AssetDBReader::ReadStream(db));

    const PythonCatalogue python = WrittenByPython();
    folders.packed.Write("bundle.ver", std::string(python.file.begin(), python.file.end()));
    VersionData version{5, 6};
    const auto bytes = version.ToBuffer();
    folders.packed.Write("version.ver", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(AssetDBReader::ReadStream(db));
    EXPECT_EQ(db->storage, StoragePath::Stream);
    EXPECT_TRUE(db->version.Equals(version));
    EXPECT_EQ(db->Sheet(AssetType::Lua)->size(), 2);
}

TEST_F(CatalogueFile, FilteredReadFillsOnlyTheListedSheetsAndCannotBeSaved) {
    const PythonCatalogue python = WrittenByPython();
    folders.packed.Write("bundle.ver", std::string(python.file.begin(), python.file.end()));
    std::shared_ptr<AssetDB> db;
    ASSERT_TRUE(AssetDBReader::ReadStream(std::vector{AssetType::Hotfix}, db));
    EXPECT_TRUE(db->partRead);
    // Unlisted sheets still exist but stay empty. The script wrote two records into each sheet, so
    // every zero here is the work of the filter.
    for (const auto& sheet : db->sheets()) {
        EXPECT_EQ(sheet->size(), sheet->type() == AssetType::Hotfix ? 2 : 0) << AssetTypeName(sheet->type());
    }
    // Saving would lose the records that were passed over, so Write has to refuse before a file
    // appears at the path.
    EXPECT_THAT([&] { db->Write(folders.CacheFile("x.ver")); },
                testing::ThrowsMessage<InvalidOperationError>("can not save a part read db"));
    EXPECT_FALSE(std::filesystem::exists(folders.CacheFile("x.ver")));
}

/// A body of the older layout: strings without a count, then "ver", the encode version, the code and records.
Bytes OlderBody(int32_t encode) {
    ByteWriter strings, data, body;
    strings.WriteString("Assets/Res/a.lua");
    data.WriteBytes(ByteSpan(reinterpret_cast<const uint8_t*>("ver"), 3));
    data.WriteInt(encode);
    data.WriteLong(77);
    ByteWriter record;
    record.WriteInt(static_cast<int32_t>(AssetType::Lua));
    record.WriteLong(1);
    record.WriteHash({1, 2, 3, 4});
    record.WriteLong(10);
    record.WriteInt(0);
    record.WriteInt(0);
    data.WriteChild(record);
    body.WriteChild(strings);
    body.WriteChild(data);
    return body.ToBuffer();
}

TEST_F(CatalogueFile, OlderLayoutDecodesUpToVersionTwoAndReportsFailureBeyond) {
    auto db = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(OlderBody(2), true));
    EXPECT_EQ(db->versionCode, 77);
    ASSERT_TRUE(db->SelectOne(AssetType::Lua, "Assets/Res/a.lua"));

    auto bad = std::make_shared<AssetDB>();
    // An encode version above 2 gives a false result and a logged error, where the current layout
    // throws on a version it does not support.
    EXPECT_FALSE(AssetDBDecoder(*bad).Decode(OlderBody(3), true));
    EXPECT_EQ(bad->Sheet(AssetType::Lua)->size(), 0);
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error), testing::Contains(HasSubstr("3 is bad")));

    // A damaged cache file of no known layout is refused, not taken for an empty catalogue.
    ByteWriter junk;
    // The first value is not the magic code, and read as a block length it asks for 5 bytes where
    // only 4 follow. The bytes are compressed so that the refusal concerns the content and not the
    // zlib stream.
    junk.WriteInt(5);
    junk.WriteInt(1);
    junk.Compress();
    FileTools::WriteFile(HotfixDll::currentBundleFile(), junk.ToBuffer());
    std::shared_ptr<AssetDB> read;
    EXPECT_FALSE(AssetDBReader::ReadCurrent(read));
    EXPECT_FALSE(read);
}

TEST_F(CatalogueFile, MagicWithAnotherEncodeVersionIsNotSupported) {
    // Version 2 is accepted in the older layout, but once the magic code has matched, the decoder
    // must not fall back to that layout.
    ByteWriter body;
    body.WriteUint(AssetDB::MAGIC_CODE);
    body.WriteInt(2);
    body.WriteLong(0);
    auto db = std::make_shared<AssetDB>();
    EXPECT_THAT([&] { AssetDBDecoder(*db).Decode(body.ToBuffer(), true); },
                testing::ThrowsMessage<Error>("Encode Version :2 is not supported"));
}

/// A current-layout body of the given strings (with the count written) and sheet blocks.
Bytes CurrentBody(const std::vector<std::string>& strings, int32_t count, const ByteWriter& sheets) {
    ByteWriter stringBlock, body;
    stringBlock.WriteInt(count);
    for (const auto& text : strings) stringBlock.WriteString(text);
    body.WriteUint(AssetDB::MAGIC_CODE);
    body.WriteInt(3);
    body.WriteLong(1);
    body.WriteChild(stringBlock);
    body.WriteChild(sheets);
    return body.ToBuffer();
}

// The key and file are indexes into the string table, not text. The kind is a plain number so that
// a test can pass one without a registered type. The fields take 4 + 4 + 4 + 1 + 4 + 4 = 21 bytes.
ByteWriter IconRecord(int32_t kind, int32_t key, int32_t file) {
    ByteWriter record;
    record.WriteInt(kind);
    record.WriteInt(key);
    record.WriteInt(file);
    record.WriteByte(0);
    record.WriteFloat(1);
    record.WriteFloat(2);
    return record;
}

/// The sheets of a catalogue with one icon sheet: `first` as the record of key "a", then a plain record of key "b".
ByteWriter TwoIconSheets(const ByteWriter& first) {
    // The records use string indexes 0 and 1, so the body around these sheets needs at least two
    // strings.
    ByteWriter sheet;
    sheet.WriteInt(static_cast<int32_t>(AssetType::Icon));
    sheet.WriteInt(2);
    sheet.WriteChild(first);
    sheet.WriteChild(IconRecord(16, 1, 0));
    ByteWriter sheets;
    sheets.WriteChild(sheet);
    return sheets;
}

TEST_F(CatalogueFile, StringCountOnlyPresizesAndUnknownKindsAreSkipped) {
    ByteWriter sheet;
    sheet.WriteInt(static_cast<int32_t>(AssetType::Icon));
    sheet.WriteInt(3);
    sheet.WriteChild(IconRecord(16, 0, 1));
    // Kind 24 is not registered. Its block must be stepped over so that the record after it, with
    // key index 2, is still read as "c".
    sheet.WriteChild(IconRecord(24, 2, 1));
    sheet.WriteChild(IconRecord(16, 2, 1));
    ByteWriter unknownSheet;
    // A whole sheet of unknown kind comes first, so the icon sheet is found only if the reader
    // moves on by the block length.
    unknownSheet.WriteInt(99);
    unknownSheet.WriteInt(1);
    unknownSheet.WriteChild(IconRecord(16, 0, 0));
    ByteWriter sheets;
    sheets.WriteChild(unknownSheet);
    sheets.WriteChild(sheet);

    auto db = std::make_shared<AssetDB>();
    // The count says 1 while three strings follow. Index 2 resolves to "c" only if the table is
    // read to the end of its block.
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(CurrentBody({"a", "b", "c"}, 1, sheets), true));
    const AssetSheet* icons = db->Sheet(AssetType::Icon);
    EXPECT_EQ(icons->size(), 2);
    EXPECT_TRUE(icons->Contains("a"));
    EXPECT_TRUE(icons->Contains("c"));
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error),
                testing::Contains(HasSubstr("he given key [24] was not present in the dictionary!")));
}

TEST_F(CatalogueFile, HostileBodiesFailCleanlyAndKeepWhatWasRead) {
    const PythonCatalogue python = WrittenByPython();
    // Every cut of the body, and a string index outside the table, fail with an error and no crash.
    for (size_t cut = 16; cut < python.body.size(); cut += 37) {
        const Bytes shorter(python.body.begin(), python.body.begin() + static_cast<std::ptrdiff_t>(cut));
        auto db = std::make_shared<AssetDB>();
        EXPECT_THROW(AssetDBDecoder(*db).Decode(shorter, true), Error) << cut;
        // The size is filled in only by a decode that succeeds.
        EXPECT_EQ(db->bufferSize.total, 0);
    }
    ByteWriter sheet;
    sheet.WriteInt(static_cast<int32_t>(AssetType::Icon));
    // Both counts claim 2147483647 entries, while one string and two records follow. The expected
    // failure is string index 5 in the second record, so neither count may lead to a huge
    // allocation first. The record before it stays in the sheet.
    sheet.WriteInt(0x7FFFFFFF);
    sheet.WriteChild(IconRecord(16, 0, 0));
    sheet.WriteChild(IconRecord(16, 5, 0));
    ByteWriter sheets;
    sheets.WriteChild(sheet);
    auto db = std::make_shared<AssetDB>();
    EXPECT_THROW(AssetDBDecoder(*db).Decode(CurrentBody({"a"}, 0x7FFFFFFF, sheets), true), OutOfRangeError);
    EXPECT_EQ(db->Sheet(AssetType::Icon)->size(), 1);
    // Without the second argument the input is taken as compressed, and these three bytes are no
    // zlib stream.
    EXPECT_THROW(AssetDBDecoder(*db).Decode(Bytes{1, 2, 3}), Error);
}

TEST_F(CatalogueFile, RecordsStayInsideTheirBlocks) {
    // A record block longer than its kind's fields is passed over to its end; a shorter one fails.
    ByteWriter longer = IconRecord(16, 0, 0);
    // The block grows from 21 to 25 bytes. A reader that went on right after the last known field
    // would take 123456 for the length of the next record.
    longer.WriteInt(123456);
    auto db = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*db).Decode(CurrentBody({"a", "b"}, 2, TwoIconSheets(longer)), true));
    EXPECT_EQ(db->Sheet(AssetType::Icon)->size(), 2);

    ByteWriter shortSheet;
    shortSheet.WriteInt(static_cast<int32_t>(AssetType::Icon));
    shortSheet.WriteInt(2);
    shortSheet.WriteInt(8);  // Kind and key only; the rest of the fields follow outside the block.
    const Bytes icon = IconRecord(16, 0, 0).ToBuffer();
    shortSheet.WriteBytes(icon);
    shortSheet.WriteChild(IconRecord(16, 1, 0));
    ByteWriter shortSheets;
    shortSheets.WriteChild(shortSheet);
    auto bad = std::make_shared<AssetDB>();
    EXPECT_THROW(AssetDBDecoder(*bad).Decode(CurrentBody({"a", "b"}, 2, shortSheets), true), OutOfRangeError);
}

TEST_F(CatalogueFile, ARecordKindThatReadsToTheEndOfItsBlockReadsNoNeighbour) {
    // Reads the normal fields and then everything the context still offers. If the reader handed
    // to a record were not limited to its block, rest would swallow the records after it.
    struct Greedy : Asset_Icon {
        void ReadBytes(AssetReadContext& context) override {
            Asset_Icon::ReadBytes(context);
            while (context.ba->byteAvailable() > 0) rest.push_back(context.ba->ReadByte());
        }
        Bytes rest;
    };
    AssetFactory::Replace(AssetType::Icon, [] { return std::make_shared<Greedy>(); });
    ByteWriter longer = IconRecord(16, 0, 0);
    longer.WriteByte(7);
    auto db = std::make_shared<AssetDB>();
    const bool decoded = AssetDBDecoder(*db).Decode(CurrentBody({"a", "b"}, 2, TwoIconSheets(longer)), true);
    // The factory is shared by the whole process, so the normal creator is put back before the
    // first ASSERT, which leaves the test when it fails.
    AssetFactory::Replace(AssetType::Icon, [] { return std::make_shared<Asset_Icon>(); });
    ASSERT_TRUE(decoded);
    const AssetSheet* icons = db->Sheet(AssetType::Icon);
    ASSERT_EQ(icons->size(), 2);
    // Record "a" has one byte beyond its 21, the 7 written above. Record "b" has none, so its rest
    // is empty.
    EXPECT_EQ(std::dynamic_pointer_cast<Greedy>(icons->SelectOne("a"))->rest, Bytes{7});
    EXPECT_EQ(std::dynamic_pointer_cast<Greedy>(icons->SelectOne("b"))->rest, Bytes{});
}

TEST_F(CatalogueFile, SameTextIsStoredOnceAndFirstMetHasIndexZero) {
    auto db = std::make_shared<AssetDB>();
    for (int i = 0; i < 3; ++i) {
        auto sprite = std::make_shared<Asset_Sprite>();
        sprite->file = "Assets/s" + std::to_string(i);
        sprite->bundleName = "shared";
        db->Add(AssetType::Sprite, sprite);
    }
    // This record loses to the first "Assets/s0", so its bundle name "other" must not reach the
    // file. The string count of 4 checked below confirms that.
    auto twin = std::make_shared<Asset_Sprite>();
    twin->file = "Assets/s0";
    twin->bundleName = "other";
    db->Add(AssetType::Sprite, twin);
    const std::string path = folders.CacheFile("dup.ver");
    db->Write(path);

    auto read = std::make_shared<AssetDB>();
    ASSERT_TRUE(AssetDBDecoder(*read).Decode(ReadAll(path)));
    EXPECT_EQ(read->Sheet(AssetType::Sprite)->size(), 3);
    EXPECT_EQ(read->SelectOne<Asset_Sprite>(AssetType::Sprite, "Assets/s0")->bundleName, "shared");
    const Bytes body = ByteArrayTools::UnZip(ReadAll(path));
    // Strings: "Assets/s0", "shared", "Assets/s1", "Assets/s2".
    ByteReader reader(body);
    // These three reads step over the 16 bytes of the header, so that ReadChild starts at the
    // length of the string block.
    reader.ReadUint();
    reader.ReadInt();
    reader.ReadLong();
    const auto strings = reader.ReadChild();
    EXPECT_EQ(strings->ReadInt(), 4);
    EXPECT_EQ(strings->ReadString(), "Assets/s0");
    EXPECT_EQ(strings->ReadString(), "shared");
}

}  // namespace
}  // namespace keln
