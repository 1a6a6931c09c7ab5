#include <gmock/gmock.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/register_types.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/framework/assets/trees/test_packages.h"
#include "tests/support/log_capture.h"

namespace keln::test {
namespace {

/// A tree index record of the current catalogue and its pack pair, both in the download cache.
class TreeAsset : public testing::Test {
protected:
    TreeAsset() {
        TreeFactory::Register<TestNode>(kRoot);
        TreeFactory::Register<TestNode>(kLeaf, [](IByteReader& reader, StringTable, TreeCore& node) {
            dynamic_cast<TestNode&>(node).value = reader.ReadInt();
        });
        index->file = "Assets/Res/Data/Output/Tree/ai/boss.bytes";
        index->setHashCode(hash);
        index->setStorge(AssetStorge::Persist);
        pack->file = "Assets/Res/Data/Output/Tree/ai/boss_packed.bytes";
        pack->setStorge(AssetStorge::Persist);
        db->Add(AssetType::Tree, index);
        db->Add(AssetType::Tree, pack);
        db->MakeCurrent();
    }

    /// Stores `bytes` as the index file, compressed as the catalogue stores it.
    void PutIndex(const Bytes& bytes) const {
        const Bytes zipped = ByteArrayTools::Zip(bytes);
        folders.persistent.Write("cache/" + index->file + "." + hash.ToString(),
                                 std::string(zipped.begin(), zipped.end()));
    }

    void PutPack(const Package& written) const {
        pack->setHashCode(written.packHash);
        folders.persistent.Write("cache/" + pack->file + "." + written.packHash.ToString(),
                                 std::string(written.pack.begin(), written.pack.end()));
    }

    const RegisteredFamilies families;
    CatalogueFolders folders;
    support::LogCapture log;
    const HashCode hash{1, 2, 3, 4};
    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
    std::shared_ptr<Asset_Tree> index = std::make_shared<Asset_Tree>();
    std::shared_ptr<Asset_Tree> pack = std::make_shared<Asset_Tree>();
};

TEST_F(TreeAsset, ACurrentPackageReadsItsTreesFromThePackPair) {
    const Package written = WritePackage(0x20155, {{"Boss", TreeOf(1)}, {"Minion", TreeOf(2)}});
    PutIndex(written.index);
    PutPack(written);
    std::shared_ptr<TreeCore> tree;
    EXPECT_FALSE(index->TryGetTree("Boss", tree)) << "no package before the file is read";

    index->Read();
    ASSERT_TRUE(index->available());
    ASSERT_TRUE(dynamic_cast<TreePackageV1*>(index->package().get()));
    EXPECT_TRUE(index->Contains("Minion"));
    EXPECT_FALSE(index->Contains("minion"));
    ASSERT_TRUE(index->TryGetTree("x/y/Boss.bytes", tree));
    EXPECT_EQ(LeafValue(tree), 1);
    EXPECT_EQ(index->GetData("Boss"), tree);
    EXPECT_EQ(index->GetData("Nobody"), nullptr);
    EXPECT_EQ(index->GetTrees().size(), 2u);

    RegisterAssetTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        state->Run(R"(
            local record = host.keln.assetdb.AssetDB.instance:SelectOne(host.keln.AssetType.Tree,
                "Assets/Res/Data/Output/Tree/ai/boss.bytes")
            assert(record:TryGetTree("ai/Minion.bytes") ~= nil and record:TryGetTree("Nobody") == nil)
            assert(record:Contains("Boss") and record:GetData("Boss") ~= nil and #record:GetTrees() == 2)
        )",
                   "=test");
    } catch (const LuaError& error) {
        ADD_FAILURE() << error.what();
    }

    index->Destory();
    EXPECT_FALSE(index->package());
    EXPECT_FALSE(index->TryGetTree("Boss", tree));
    EXPECT_EQ(tree, nullptr);
}

TEST_F(TreeAsset, BadFilesSetTheErrorAndKeepThePackage) {
    const Package written = WritePackage(0, {{"Boss", TreeOf(7)}});
    PutIndex(written.index);
    PutPack(written);
    index->Read();
    const auto kept = index->package();
    ASSERT_TRUE(kept);

    Bytes unsupported = written.index;
    unsupported[4] = 2;
    Bytes twice = written.index;
    twice.insert(twice.end(), written.index.end() - 16, written.index.end());
    twice[22] += 16;  // the entries block now lists its one key twice
    for (const Bytes& bad : {Bytes{}, unsupported, twice}) {
        PutIndex(bad);
        index->error = false;
        index->Read();
        EXPECT_TRUE(index->error);
        EXPECT_EQ(index->package(), kept);
    }
    std::shared_ptr<TreeCore> tree;
    ASSERT_TRUE(index->TryGetTree("Boss", tree));
    EXPECT_EQ(LeafValue(tree), 7);
}

TEST_F(TreeAsset, AnyOtherFirstWordIsAnOlderPackage) {
    PutIndex(Bytes{1, 2, 3});
    index->Read();
    EXPECT_TRUE(dynamic_cast<TreePackageExpired*>(index->package().get()));
    EXPECT_TRUE(index->GetTrees().empty());
}

}  // namespace
}  // namespace keln::test
