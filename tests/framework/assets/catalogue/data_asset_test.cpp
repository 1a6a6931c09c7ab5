#include "framework/assets/catalogue/data_asset.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/error.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using testing::Contains;
using testing::HasSubstr;

std::string Zipped(std::string_view text) {
    const Bytes zipped = ByteArrayTools::Zip(ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::string(zipped.begin(), zipped.end());
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class DataAssetRead : public testing::Test {
protected:
    CatalogueFolders folders;
    support::LogCapture log;
    const HashCode hash{0xa, 0xb, 0xc, 0xd};
};

TEST_F(DataAssetRead, CachedFileIsNamedByPathAndHashAndInflated) {
    Asset_Buffer buffer;
    buffer.file = "Assets/Res/data/table.bytes";
    buffer.setHashCode(hash);
    buffer.setStorge(AssetStorge::Persist);
    folders.persistent.Write("cache/Assets/Res/data/table.bytes." + hash.ToString(), Zipped("rows"));
    buffer.Read();
    EXPECT_TRUE(buffer.available());
    ASSERT_TRUE(buffer.buffer);
    EXPECT_EQ(Text(*buffer.buffer), "rows");
}

TEST_F(DataAssetRead, PackedFileIsReadFromThePackage) {
    Asset_Lua lua;
    lua.file = "lua/meta64.bytes";
    lua.setStorge(AssetStorge::Stream);
    folders.packed.Write("lua/meta64.bytes", Zipped("index"));
    lua.Read();
    EXPECT_TRUE(lua.available());
    EXPECT_EQ(Text(lua.content), "index");
    lua.Destory();
    EXPECT_FALSE(lua.isDone);
    EXPECT_TRUE(lua.content.empty());
    lua.Read();
    EXPECT_EQ(Text(lua.content), "index");
}

TEST_F(DataAssetRead, MissingFileSetsBothFlagsAndOnlyTheLanguageClearsItsError) {
    Asset_Tree tree;
    tree.file = "Assets/Res/Data/Output/Tree/packed_all.bytes";
    tree.setStorge(AssetStorge::Persist);
    tree.setHashCode(hash);
    tree.Read();
    EXPECT_TRUE(tree.isDone);
    EXPECT_TRUE(tree.error);
    EXPECT_FALSE(tree.available());
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("read error:Persist; ")));
    folders.persistent.Write("cache/" + tree.file + "." + hash.ToString(), Zipped("t"));
    tree.Read();
    EXPECT_TRUE(tree.error);

    Asset_Lang lang;
    lang.file = "Assets/Res/Lang/en.bytes";
    lang.setStorge(AssetStorge::Stream);
    lang.Read();
    EXPECT_TRUE(lang.error);
    folders.packed.Write(lang.file, Zipped("hello"));
    lang.Read();
    EXPECT_TRUE(lang.available());
}

TEST_F(DataAssetRead, RemoteFilesAndPathsOutOfTheRootAreRefused) {
    Asset_Buffer remote;
    remote.file = "a.bytes";
    EXPECT_THAT([&] { remote.Read(); }, testing::ThrowsMessage<Error>("Remote is not support"));

    folders.persistent.Write("outside." + hash.ToString(), Zipped("secret"));
    for (const AssetStorge storge : {AssetStorge::Persist, AssetStorge::Stream}) {
        Asset_Buffer escaping;
        escaping.file = "../outside";
        escaping.setHashCode(hash);
        escaping.setStorge(storge);
        EXPECT_THROW(escaping.Read(), ArgumentError);
        EXPECT_FALSE(escaping.buffer);
    }
}

TEST(DataAssetKinds, TreeKnowsAPackedFileOnceRead) {
    // Read through a record block, as the catalogue reads it.
    ByteWriter record;
    record.WriteLong(1);
    record.WriteHash({});
    record.WriteLong(2);
    record.WriteInt(0);
    record.WriteInt(0);
    ByteReader reader(record.ToBuffer());
    AssetReadContext context{{"Assets/Res/Data/Output/Tree/PACKED_main.bytes"}, &reader, nullptr};
    Asset_Tree tree;
    tree.ReadBytes(context);
    EXPECT_TRUE(tree.isPackedFile);
    EXPECT_EQ(tree.storge(), AssetStorge::Stream);
}

TEST(DataAssetKinds, WritingARecordWithoutHashIsLoggedButDone) {
    support::LogCapture log;
    Asset_Hotfix hotfix;
    hotfix.file = "asm/hotfix/game.bytes";
    ValuePool<std::string> pool;
    ByteWriter sheet;
    AssetWriteContext context{&pool, &sheet};
    hotfix.WriteBytes(context);
    EXPECT_GT(sheet.position(), 0);
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("asm/hotfix/game.bytes hash code is null")));
}

}  // namespace
}  // namespace keln
