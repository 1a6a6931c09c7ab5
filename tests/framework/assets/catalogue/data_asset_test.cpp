/*
 * Checks records read synchronously from local storage, and the rules each kind adds. Read picks
 * the file by storage: Persist takes the path plus hash under the cache folder, Stream takes the
 * packed folder, and Remote is refused. The content is then inflated and parsed by the kind, and
 * the outcome is left in isDone and error, while Destory returns the record to its unread state.
 * Other tests cover catalogue blocks, ids made from paths, pairs of index and pack, and the paths
 * videos play from.
 */
#include "framework/assets/catalogue/data_asset.h"

#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_db.h"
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

// The folders member starts FileTools in its constructor, so the storage roots exist before a test
// body runs. The hash is shared so that tests can work out cache file names themselves.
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
    // Written by hand under the expected name, so Read succeeds only if it builds the same path
    // from file and hash.
    folders.persistent.Write("cache/Assets/Res/data/table.bytes." + hash.ToString(), Zipped("rows"));
    buffer.Read();
    EXPECT_TRUE(buffer.available());
    ASSERT_TRUE(buffer.buffer);
    EXPECT_EQ(Text(*buffer.buffer), "rows");
}

TEST_F(DataAssetRead, PackedFileIsReadFromThePackage) {
    Asset_Buffer buffer;
    buffer.file = "data/proto.bytes";
    buffer.setStorge(AssetStorge::Stream);
    folders.packed.Write("data/proto.bytes", Zipped("index"));
    buffer.Read();
    EXPECT_TRUE(buffer.available());
    EXPECT_EQ(Text(*buffer.buffer), "index");
    // Destory clears both the content and isDone, after which the same record can be read again
    // from the same file.
    buffer.Destory();
    EXPECT_FALSE(buffer.isDone);
    EXPECT_FALSE(buffer.buffer);
    buffer.Read();
    EXPECT_EQ(Text(*buffer.buffer), "index");
}

// A failed Read still counts as done, so isDone alone does not mean there is content; available()
// also needs error to be false. The flag lasts: the tree stays in error on its second Read
// although a file is now in place. The language record starts from the same state but becomes
// available once its table can be read.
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
    ByteWriter table;
    table.WriteString("hi");
    table.WriteString("hello");
    const Bytes plain = table.ToBuffer();
    folders.packed.Write(lang.file, Zipped(std::string(plain.begin(), plain.end())));
    lang.lang = "en";
    lang.Read();
    EXPECT_TRUE(lang.available());
}

TEST_F(DataAssetRead, RemoteFilesAndPathsOutOfTheRootAreRefused) {
    // No storage is set, which shows that a new record counts as Remote until told otherwise.
    Asset_Buffer remote;
    remote.file = "a.bytes";
    EXPECT_THAT([&] { remote.Read(); }, testing::ThrowsMessage<Error>("Remote is not support"));

    // The cached name would be cache/../outside plus the hash, which is this very file. Because it
    // exists and inflates, the Persist case can fail only by refusing the path, not by missing the
    // file.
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
    // The fields must be written in the order ReadBytes takes them. The path is not in this block;
    // it comes from the list in the context, whose one entry is in capitals to show that the
    // packed_ prefix is matched without regard to case.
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

// A missing hash is reported but does not stop the write: the position past 0 proves that the
// record still went into the sheet.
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

TEST_F(DataAssetRead, LuaIndexLocatesPagesInItsPack) {
    ByteWriter body;
    body.WriteString("Assets/Res/Lua/pack.bytes");
    // Key 17 appears twice with equal values, so three rows give two pages and the repeat is no
    // error. Offsets are key * 2, which gives 34 for 17 and -8 for -4, so negative keys and
    // offsets must survive the round trip.
    for (const int32_t key : {17, -4, 17}) {
        body.WriteInt(key);
        body.WriteInt(key * 2);
        body.WriteInt(100);
        body.WriteInt(300);
    }
    ByteWriter index;
    index.WriteInt(0x5a);
    index.WriteChild(body);
    const Bytes plain = index.ToBuffer();
    folders.packed.Write("Assets/Res/Lua/meta64.bytes", Zipped(std::string(plain.begin(), plain.end())));

    auto db = std::make_shared<AssetDB>();
    auto meta = std::make_shared<Asset_Lua>();
    meta->file = "Assets/Res/Lua/" + std::string(Asset_Lua::metaFile());
    meta->setStorge(AssetStorge::Stream);
    auto pack = std::make_shared<Asset_Lua>();
    pack->file = "Assets/Res/Lua/pack.bytes";
    // The index stores the pack's path but not its hash. bunker() takes the hash from the pack's
    // record, so both records must be in the same catalogue. The pack file itself is not written,
    // as Read of the index only locates it.
    pack->setHashCode(hash);
    db->Add(AssetType::Lua, meta);
    db->Add(AssetType::Lua, pack);
    meta->Read();
    ASSERT_TRUE(meta->available());
    EXPECT_EQ(meta->mask(), 0x5a);
    EXPECT_EQ(meta->pages().size(), 2u);
    EXPECT_EQ(meta->pages().at(-4).offset, -8);
    EXPECT_EQ(meta->pages().at(17).fullsize, 300);
    EXPECT_EQ(meta->bunker(), "Assets/Res/Lua/pack.bytes." + hash.ToString());
    meta->Destory();
    EXPECT_TRUE(meta->pages().empty());
}

// Damaged content is an expected state and ends in flags and a log entry, whereas a refused path
// or storage throws.
TEST_F(DataAssetRead, TruncatedLuaIndexIsTheRecordsErrorAndNoException) {
    folders.packed.Write("Assets/Res/Lua/meta64.bytes", Zipped("\x5a\x00\x00\x00\x40\x00\x00\x00"));
    Asset_Lua meta;
    meta.file = "Assets/Res/Lua/meta64.bytes";
    meta.setStorge(AssetStorge::Stream);
    EXPECT_NO_THROW(meta.Read());
    EXPECT_TRUE(meta.isDone);
    EXPECT_TRUE(meta.error);
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error), Contains(HasSubstr("Assets/Res/Lua/meta64.bytes is damaged")));
}

// The root, with its closing slash, is cut out, the rest is lowercased and the kind's folder is
// put in front. In the third language row the match starts at the second "Assets", and removing it
// leaves "Assets/Res/Lang/x.bytes". That looks like the root again but is kept, because the result
// is not searched a second time.
TEST(DataAssetKinds, IdsOfLanguageAndTreeFiles) {
    // Every occurrence of the root is removed once; what the removal brings together stays.
    const std::vector<std::pair<std::string, std::string>> languages = {
        {"Assets/Res/Lang/EN/Main.bytes", "lang/en/main.bytes"},
        {"Packs/Assets/Res/Lang/VI/Assets/Res/Lang/Main.bytes", "lang/packs/vi/main.bytes"},
        {"Assets/Res/LangAssets/Res/Lang//x.bytes", "lang/assets/res/lang/x.bytes"},
    };
    for (const auto& [raw, id] : languages) EXPECT_EQ(Asset_Lang::FileToID(raw), id) << raw;
    EXPECT_EQ(Asset_Tree::FileToID("Assets/Res/Data/Output/Tree/Boss.bytes"), "tree/boss.bytes");
    auto db = std::make_shared<AssetDB>();
    auto tree = std::make_shared<Asset_Tree>();
    tree->file = "a/b/boss.bytes";
    auto packed = std::make_shared<Asset_Tree>();
    packed->file = "a/b/boss_packed.bytes";
    db->Add(AssetType::Tree, tree);
    db->Add(AssetType::Tree, packed);
    EXPECT_EQ(tree->GetPackAsset(), packed);
    // The packed file has no pair of its own, so the lookup gives null and not the record itself.
    EXPECT_FALSE(packed->GetPackAsset());
}

// Addresses with a scheme and the empty string pass through URL unchanged. Other paths lose
// "Assets/Res/", ignore case and must name a record, or URL throws. A Persist video resolves to
// its hashed cache name without the file having to exist, as none is written here.
TEST_F(DataAssetRead, VideosPlayFromTheCacheAndPackedOnesAreCopiedThereOnce) {
    auto db = std::make_shared<AssetDB>();
    auto cached = std::make_shared<Asset_Video>();
    cached->file = "video/intro.mp4";
    cached->setStorge(AssetStorge::Persist);
    cached->setHashCode(hash);
    auto packed = std::make_shared<Asset_Video>();
    packed->file = "video/logo.mp4";
    packed->setStorge(AssetStorge::Stream);
    db->Add(AssetType::Video, cached);
    db->Add(AssetType::Video, packed);
    db->MakeCurrent();

    EXPECT_EQ(Asset_Video::URL("https://cdn/x.mp4"), "https://cdn/x.mp4");
    EXPECT_EQ(Asset_Video::URL(""), "");
    EXPECT_EQ(Asset_Video::URL("Assets/Res/Video/Intro.mp4"),
              FileTools::persistentCachePath() + "/video/intro.mp4." + hash.ToString());
    EXPECT_EQ(cached->fullUrl(), FileTools::wwwPersistentCachePath() + "/video/intro.mp4." + hash.ToString());
    EXPECT_THAT([] { Asset_Video::URL("Assets/Res/video/none.mp4"); },
                testing::ThrowsMessage<Error>("Assets/Res/video/none.mp4 lost"));

    // The packed file is not there yet, so there is nothing to copy and the path is empty. Once it
    // is written, the next call copies it into the cache and returns the copy's path, which has no
    // hash because the record has none.
    EXPECT_EQ(packed->playPath(), "");
    folders.packed.Write("video/logo.mp4", "frames");
    const std::string target = FileTools::persistentCachePath() + "/video/logo.mp4";
    EXPECT_EQ(packed->playPath(), target);
    EXPECT_EQ(folders.persistent.Read("cache/video/logo.mp4"), "frames");

    auto escaping = std::make_shared<Asset_Video>();
    escaping->file = "../../etc/passwd";
    escaping->setStorge(AssetStorge::Stream);
    EXPECT_THROW(escaping->playPath(), ArgumentError);
    AssetDB::SetInstance(nullptr);
}

}  // namespace
}  // namespace keln
