/*
 * Drives the Load routines of data assets from download to parsed content. A test publishes a file
 * on a local site under its path and hash, then steps the routine through driven frames until it
 * ends. Buffers are inflated into memory, while Lua and tree indexes go on to fetch the pack that
 * holds their pages and leave it in the cache folder. Failed downloads and undecodable files end
 * in the record's error flag, but a tree index without a pack record throws. The fixture shares
 * the site, the persistent folder and the log capture.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/device/device.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/framework/assets/trees/test_packages.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using net_test::ResourceSite;
using net_test::RunFramesUntil;

// Buffers and indexes are inflated after download, so their payloads must be deflated first. Packs
// are published as they are, since their bytes are kept unchanged in the cache.
std::string Zipped(std::string_view text) {
    const Bytes zipped = ByteArrayTools::Zip(ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::string(zipped.begin(), zipped.end());
}

// Members are initialised before the constructor body runs, so the site is already there when its
// root goes into the configuration. The folder name "ok" comes back as the start of the request
// paths counted below.
class DataAssetLoad : public testing::Test {
protected:
    DataAssetLoad() {
        support::StartDrivenPlatform();
        FileTools::Start();
        ThreadSystem::Setup();
        RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", site.RootOf("ok")}}));
    }

    /// Puts the file on the site and fills the record's hash and size from it.
    void Publish(DataAsset& record, const std::string& content) {
        // The digest comes from a separate md5sum process, so it does not depend on the code under
        // test. The first 32 characters are the hex digest; the tool prints an input name after
        // it.
        const std::string hash = support::RunPeer({"md5sum"}, content).substr(0, 32);
        record.setHashCode(HashCode::Parse(hash));
        record.setFileSize(std::ssize(content));
        record.setStorge(AssetStorge::Remote);
        // The name has to match what the loader asks for, which is the path, a dot and the hash.
        site.Put(record.file + "." + hash, content);
    }

    // Step returns true while work remains, so the predicate holds once the routine has ended. The
    // result tells only that it ended; success is read from the record's own flags.
    bool Run(Routine routine) {
        return RunFramesUntil([&] { return !routine.Step(); }, 0.05);
    }

    const support::TempFolder& persistent = PersistentFolder();
    const ResourceSite site;
    support::LogCapture log;
};

TEST_F(DataAssetLoad, BufferAndLanguageComeThroughTheQueue) {
    Asset_Buffer buffer;
    buffer.file = "data/table.bytes";
    Publish(buffer, Zipped("rows"));
    ASSERT_TRUE(Run(buffer.Load()));
    EXPECT_TRUE(buffer.available());
    EXPECT_EQ(std::string(buffer.buffer->begin(), buffer.buffer->end()), "rows");

    // This record has a hash but was not published, so the site has nothing under its name. A
    // failed Load leaves isDone false, unlike a failed Read, which sets isDone and error together.
    Asset_Lang missing;
    missing.file = "lang/none.bytes";
    missing.setHashCode({1, 2, 3, 4});
    ASSERT_TRUE(Run(missing.Load()));
    EXPECT_TRUE(missing.error);
    EXPECT_FALSE(missing.isDone);
}

TEST_F(DataAssetLoad, LuaIndexThenFetchesItsPackIntoTheCache) {
    auto db = std::make_shared<AssetDB>();
    // An index and its pack in the catalogue, published with one page: key 7 at 0, 12 bytes stored, 40 unpacked.
    const auto publish = [&](std::string folder, const std::string& stored) {
        auto meta = std::make_shared<Asset_Lua>();
        meta->file = folder + "/meta64.bytes";
        auto pack = std::make_shared<Asset_Lua>();
        pack->file = folder + "/pack.bytes";
        db->Add(AssetType::Lua, meta);
        db->Add(AssetType::Lua, pack);
        Publish(*pack, stored);
        // The body names the pack by path and then lists one page as key, offset, stored size and
        // full size. The integer before the child block is the mask. For the first call the
        // numbers fit the pack: "stored pages" is exactly 12 bytes from offset 0.
        ByteWriter body;
        body.WriteString(pack->file);
        for (const int32_t field : {7, 0, 12, 40}) body.WriteInt(field);
        ByteWriter index;
        index.WriteInt(3);
        index.WriteChild(body);
        const Bytes plain = index.ToBuffer();
        Publish(*meta, Zipped(std::string(plain.begin(), plain.end())));
        return std::pair(meta, pack);
    };

    const auto [meta, pack] = publish("lua", "stored pages");
    ASSERT_TRUE(Run(meta->Load()));
    EXPECT_TRUE(meta->available());
    EXPECT_EQ(meta->pages().at(7).fullsize, 40);
    // bunker() is the pack's path with its hash, so a count of 1 shows that loading the index also
    // requested the pack, and did so once.
    EXPECT_EQ(site.CountOf("/ok/android/res/" + meta->bunker()), 1);
    // The pack lands in the cache, where its pages are read from.
    EXPECT_EQ(persistent.Read("cache/" + meta->bunker()), "stored pages");

    // A pack that is not the file its record names is not kept, and the load fails.
    const auto [otherMeta, otherPack] = publish("other", "the real pages");
    // Replaces the published pack under the same name. The record still describes the 14 bytes of
    // "the real pages", so the 11 bytes now served differ in both hash and size.
    site.Put(CacheName(*otherPack), "other pages");
    ASSERT_TRUE(Run(otherMeta->Load()));
    EXPECT_TRUE(otherMeta->error);
    EXPECT_FALSE(otherMeta->isDone);
    EXPECT_FALSE(std::filesystem::exists(persistent.path() + "/cache/" + CacheName(*otherPack)));
}

TEST_F(DataAssetLoad, TreeIndexThenFetchesItsPackPairAndReadsTreesFromIt) {
    using namespace keln::test;
    const RegisteredFamilies families;
    TreeFactory::Register<TestNode>(kRoot);
    // The reader has to consume exactly what the package stores for a leaf, here one integer.
    // TreeOf(5) writes it and LeafValue finds 5 again at the end.
    TreeFactory::Register<TestNode>(kLeaf, [](IByteReader& reader, StringTable, TreeCore& node) {
        dynamic_cast<TestNode&>(node).value = reader.ReadInt();
    });
    auto db = std::make_shared<AssetDB>();
    auto index = std::make_shared<Asset_Tree>();
    index->file = "tree/ai/boss.bytes";
    auto pack = std::make_shared<Asset_Tree>();
    // The pair is found by name, with _packed placed before the extension of the index.
    pack->file = "tree/ai/boss_packed.bytes";
    db->Add(AssetType::Tree, index);
    db->Add(AssetType::Tree, pack);
    const Package written = WritePackage(0x20155, {{"Boss", TreeOf(5)}});
    Publish(*index, Zipped(std::string(written.index.begin(), written.index.end())));
    Publish(*pack, std::string(written.pack.begin(), written.pack.end()));

    ASSERT_TRUE(Run(index->Load()));
    EXPECT_TRUE(index->available());
    EXPECT_EQ(site.CountOf("/ok/android/res/" + pack->file + "." + pack->hashCode().ToString()), 1);
    // Pages are read from the pack that the download put in the cache.
    EXPECT_EQ(persistent.Read("cache/" + CacheName(*pack)), std::string(written.pack.begin(), written.pack.end()));
    std::shared_ptr<TreeCore> tree;
    ASSERT_TRUE(index->TryGetTree("Boss", tree));
    EXPECT_EQ(LeafValue(tree), 5);

    // The index is the same valid one as above, so the absent _packed record is the sole reason
    // for the exception.
    Asset_Tree lonely;
    lonely.file = "tree/lonely.bytes";
    Publish(lonely, Zipped(std::string(written.index.begin(), written.index.end())));
    EXPECT_THAT([&] { Run(lonely.Load()); }, testing::ThrowsMessage<Error>("tree/lonely.bytes has no pair packed"));
}

// Each file is published with its true hash and size, so the download itself succeeds and the
// failure comes from decoding. The first was not deflated, the second inflates but ends before its
// index is complete, and the third does not inflate. The tree record has no packed pair either,
// yet it must not throw: damage is noticed before the pair is looked up.
TEST_F(DataAssetLoad, DamagedFilesEndTheirLoadInErrorWithoutThrowing) {
    Asset_Buffer notZipped;
    notZipped.file = "data/plain.bytes";
    Publish(notZipped, "rows that were never deflated");
    Asset_Lua truncated;
    truncated.file = "lua/meta64.bytes";
    Publish(truncated, Zipped("\x03\x00"));
    Asset_Tree garbled;
    garbled.file = "tree/ai/boss.bytes";
    Publish(garbled, "\x78\x9c\xff\xff");
    for (DataAsset* record : std::initializer_list<DataAsset*>{&notZipped, &truncated, &garbled}) {
        SCOPED_TRACE(record->file);
        ASSERT_TRUE(Run(record->Load()));
        EXPECT_TRUE(record->error);
        EXPECT_FALSE(record->available());
        GlobalLogger::Release();
        EXPECT_THAT(log.messages(LogType::Error), testing::Contains(testing::HasSubstr(record->file + " is damaged")));
    }
    EXPECT_FALSE(notZipped.buffer);
}

// Nothing steps a routine here, so the exception must come from the call to Load itself.
TEST_F(DataAssetLoad, CodeModuleAndDiagramRecordsDoNotLoad) {
    Asset_Hotfix hotfix;
    EXPECT_THROW(hotfix.Load(), InvalidOperationError);
    Asset_Diagram diagram;
    EXPECT_THROW(diagram.Load(), InvalidOperationError);
}

}  // namespace
}  // namespace keln
