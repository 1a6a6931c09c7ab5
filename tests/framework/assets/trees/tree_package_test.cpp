/*
 * Tests the two package readers, which find trees by key in a packed file. TreePackageV1 parses an
 * index first and reads a tree's page from a separate pack file when the tree is asked for, while
 * TreePackageExpired reads all its trees during Parse. The fixture registers the node codes and
 * supplies fake catalogue records, and each test writes or removes the pack file to show when the
 * disk is really touched. Parse has to come before any lookup, and the asset record must outlive
 * the package, which is given a plain pointer to it.
 */
#include "framework/assets/trees/tree_package.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/device/device.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/framework/assets/trees/test_nodes.h"
#include "tests/framework/assets/trees/test_packages.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tree_file_builder.h"

namespace keln::test {
namespace {

using support::ErrorOf;
using support::TreeFile;
using support::TreeNodeSpec;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// A catalogue record as the package sees it.
class FakeAsset : public ITreePackageAsset {
public:
    FakeAsset(std::string file, HashCode hash, int32_t storge) : file_(std::move(file)), hash_(hash), storge_(storge) {}

    std::string name() const override { return std::string(FileTools::GetFileName(file_)); }
    std::string file() const override { return file_; }
    HashCode hashCode() const override { return hash_; }
    int32_t storge() const override { return storge_; }
    std::shared_ptr<ITreePackageAsset> GetPackAsset() override { return pack; }

    // Null until a test sets it, and open to change afterwards, so a test can swap or remove the
    // pair between packages.
    std::shared_ptr<ITreePackageAsset> pack;

private:
    std::string file_;
    HashCode hash_;
    int32_t storge_;
};

// Members are built before the constructor body runs, so the families, the temporary folder and
// the log capture are in place when FileTools starts and the codes are registered.
class TreePackageTest : public testing::Test {
protected:
    TreePackageTest() {
        FileTools::Start();
        TreeFactory::Register<TestNode>(kRoot);
        // A leaf carries one int as its only field, while kRoot is registered without a reader and
        // so has no fields to read.
        TreeFactory::Register<TestNode>(kLeaf, [](IByteReader& reader, StringTable, TreeCore& node) {
            dynamic_cast<TestNode&>(node).value = reader.ReadInt();
        });
    }

    /// The index record and its pack pair, stored as `storge`.
    std::shared_ptr<FakeAsset> Assets(int32_t storge, HashCode packHash) {
        auto index = std::make_shared<FakeAsset>("tree/boss.bytes", HashCode::Parse("1234"), storge);
        // The pair has its own hash, apart from the index's, and it is the pair's hash that ends
        // the name of the cached pack file.
        index->pack = std::make_shared<FakeAsset>("tree/boss_packed.bytes", packHash, storge);
        return index;
    }

    static void Put(const std::string& path, const Bytes& bytes) {
        // The nested folders, such as cache/tree, may not exist yet in the fresh temporary folder.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FileTools::WriteFile(path, bytes);
    }

    const RegisteredFamilies families;
    support::TempFolder folder;
    support::LogCapture log;
};

TEST_F(TreePackageTest, ACurrentPackageReadsEachPageOnceWhenItIsAskedFor) {
    struct Case {
        int32_t storge, mask;
    };
    for (const Case c : {Case{ITreePackageAsset::kPersist, 0x20155}, Case{ITreePackageAsset::kRemote, 0x10377},
                         Case{ITreePackageAsset::kStream, 0}, Case{ITreePackageAsset::kStream, 0x30201}}) {
        SCOPED_TRACE(c.storge);
        const Package written =
            WritePackage(c.mask, {{"Boss", TreeOf(1)}, {"Minion", TreeOf(2)}, {"Rương", TreeOf(3)}});
        const auto index = Assets(c.storge, written.packHash);
        TreePackageV1 package(index.get());
        package.Parse(std::make_shared<const Bytes>(written.index));
        EXPECT_EQ(package.mask(), c.mask);

        // Nothing has been read yet: the pack file is not even there.
        EXPECT_TRUE(package.Contains("Boss"));
        EXPECT_TRUE(package.Contains("Rương")) << "keys hash UTF-16 units";
        EXPECT_FALSE(package.Contains("boss"));
        // The variable starts with a real node so that the null below proves a failed lookup
        // clears it.
        std::shared_ptr<TreeCore> tree = TreeCore::New<TestNode>();
        EXPECT_FALSE(package.TryGet("Nobody", tree));
        EXPECT_EQ(tree, nullptr);

        // A stream pack lies in the packed folder under its plain name; the persist and remote
        // ones lie in the persistent cache with the pack's hash added to the name.
        const std::string path =
            c.storge == ITreePackageAsset::kStream
                ? PackedFolder().PathOf("tree/boss_packed.bytes")
                : PersistentFolder().PathOf("cache/tree/boss_packed.bytes." + written.packHash.ToString());
        Put(path, written.pack);
        ASSERT_TRUE(package.TryGet("Minion", tree));
        EXPECT_EQ(LeafValue(tree), 2);
        // The root has id 0, so its first child has id 1.
        EXPECT_EQ(tree->GetChildAt(0)->hierarchyId, 1);

        // With the file gone, the second lookup can succeed only from what the package kept, and
        // it must return the same node.
        std::filesystem::remove(path);
        std::shared_ptr<TreeCore> again;
        ASSERT_TRUE(package.TryGet("Minion", again));
        EXPECT_EQ(again, tree);

        // GetTrees still has two pages to read, so the pack has to be back.
        Put(path, written.pack);
        const auto trees = package.GetTrees();
        ASSERT_EQ(trees.size(), 3u);
        // Minion comes first because it was already loaded, although it was written second; Boss
        // and the third tree follow.
        EXPECT_EQ(trees[0], tree);
        EXPECT_EQ(LeafValue(trees[1]), 1);
        EXPECT_EQ(LeafValue(trees[2]), 3);
        // All pages are held by now, so GetTrees must give the same list without the file.
        // Removing it also lets the next case start with no pack on disk.
        std::filesystem::remove(path);
        EXPECT_EQ(package.GetTrees(), trees);
    }
}

TEST_F(TreePackageTest, ATreeWhoseRootIsUnknownIsFoundAsNone) {
    const Package written = WritePackage(0, {{"Boss", TreeFile({"tree"}, 77, {})}});
    const auto index = Assets(ITreePackageAsset::kPersist, written.packHash);
    Put(PersistentFolder().PathOf("cache/tree/boss_packed.bytes." + written.packHash.ToString()), written.pack);
    TreePackageV1 package(index.get());
    package.Parse(std::make_shared<const Bytes>(written.index));
    std::shared_ptr<TreeCore> tree;
    // True means that the key has an entry and its page was read, not that there is a tree. Root
    // code 77 is not registered, so callers must still check for null, in GetTrees as well.
    EXPECT_TRUE(package.TryGet("Boss", tree));
    EXPECT_EQ(tree, nullptr);
    EXPECT_THAT(package.GetTrees(), ElementsAre(nullptr));
}

TEST_F(TreePackageTest, PagesThatCannotBeReadAreReportedAndNotKept) {
    // Junk is a page of eight bytes that can be read from disk but is no tree, so it fails later
    // than a missing file does.
    const Package written = WritePackage(0x20155, {{"Boss", TreeOf(1)}, {"Junk", Bytes{1, 2, 3, 4, 5, 6, 7, 8}}});
    const auto index = Assets(ITreePackageAsset::kPersist, written.packHash);
    TreePackageV1 package(index.get());
    package.Parse(std::make_shared<const Bytes>(written.index));
    std::shared_ptr<TreeCore> tree;

    const std::string path = PersistentFolder().PathOf("cache/tree/boss_packed.bytes." + written.packHash.ToString());
    int32_t size = 0;  // of the first page, from its entry
    // The first index entry starts at byte 26 with a 4-byte key, then the page offset at 30 and
    // its size at 34. Byte 34 is not aligned for an int, hence the memcpy.
    std::memcpy(&size, &written.index[34], 4);
    EXPECT_THAT(
        ErrorOf([&] { package.TryGet("Boss", tree); }),
        StartsWith(fmt::format("boss -- read [Boss] fail! file:{}, page:fpage o:0, s:{}, errno: -", path, size)));
    // GetTrees asks for no single key, so the package's own name, boss, stands in the brackets
    // where TryGet puts the key.
    EXPECT_THAT(ErrorOf([&] { package.GetTrees(); }), StartsWith("boss -- read [boss] fail! "));

    // The same package now succeeds, which shows that the earlier failure was not remembered.
    Put(path, written.pack);
    EXPECT_TRUE(package.TryGet("Boss", tree));
    EXPECT_EQ(LeafValue(tree), 1);
    EXPECT_EQ(ErrorOf([&] { package.TryGet("Junk", tree); }), "Junk bad buffer format, magic dismatch");

    // Entries that point outside the pack, or claim two thousand million bytes.
    for (const auto& [offset, claimed] : {std::pair{-1, 10}, std::pair{0, 2'000'000'000}, std::pair{1 << 30, 10}}) {
        // Every round starts from a fresh copy of the good index, and only the first entry's
        // offset and size are overwritten.
        Bytes hostile = written.index;
        std::memcpy(&hostile[30], &offset, 4);
        std::memcpy(&hostile[34], &claimed, 4);
        // A new package is needed, because the first one already holds Boss and would answer
        // without reading.
        TreePackageV1 broken(index.get());
        broken.Parse(std::make_shared<const Bytes>(hostile));
        EXPECT_THAT(ErrorOf([&] { broken.TryGet("Boss", tree); }), StartsWith("boss -- read [Boss] fail! ")) << offset;
    }

    // The pack was written to the persistent cache only, so a stream asset finds nothing in the
    // packed folder.
    const auto stream = Assets(ITreePackageAsset::kStream, written.packHash);
    TreePackageV1 packed(stream.get());
    packed.Parse(std::make_shared<const Bytes>(written.index));
    EXPECT_THAT(ErrorOf([&] { packed.TryGet("Boss", tree); }),
                StartsWith("ReadAssetBlock tree/boss_packed.bytes fail"));

    index->pack = nullptr;
    TreePackageV1 unpaired(index.get());
    // Parse succeeds without a pair; its absence is reported only when a page is wanted.
    unpaired.Parse(std::make_shared<const Bytes>(written.index));
    EXPECT_EQ(ErrorOf([&] { unpaired.TryGet("Boss", tree); }), "tree/boss.bytes 's packed pair not exit");

    // A pair whose catalogue path climbs out of the cache is not read, even where a pack lies.
    index->pack = std::make_shared<FakeAsset>("../../boss_packed.bytes", written.packHash, ITreePackageAsset::kPersist);
    Put(folder.PathOf("boss_packed.bytes." + written.packHash.ToString()), written.pack);
    TreePackageV1 climbing(index.get());
    climbing.Parse(std::make_shared<const Bytes>(written.index));
    EXPECT_THAT(ErrorOf([&] { climbing.TryGet("Boss", tree); }), HasSubstr("../../boss_packed.bytes"));
    // The variable held Boss's tree after the successful read above, so a lookup that throws must
    // also leave it null.
    EXPECT_EQ(tree, nullptr);
}

TEST_F(TreePackageTest, ABadIndexIsRefused) {
    const Package written = WritePackage(0, {{"Boss", TreeOf(1)}, {"Minion", TreeOf(2)}});
    const auto index = Assets(ITreePackageAsset::kPersist, written.packHash);
    // Each call parses with a new package, so no result depends on an earlier one.
    const auto parse = [&](Bytes bytes) {
        TreePackageV1 package(index.get());
        return ErrorOf([&] { package.Parse(std::make_shared<const Bytes>(std::move(bytes))); });
    };
    Bytes changed = written.index;
    // Byte 4 is the low byte of the version, straight after the 4-byte magic, so 1 becomes 2.
    changed[4] = 2;
    EXPECT_EQ(parse(changed), "tree/boss.bytes ver: 2 is not support");
    // The version is still wrong here, so the message shows that the magic is checked first.
    changed[0] = 0;
    EXPECT_EQ(parse(changed), "tree/boss.bytes bad magic");
    // The second entry's key made equal to the first's.
    changed = written.index;
    // Entries are 16 bytes apart: the first key takes bytes 26 to 29 and the second starts at 42.
    std::copy_n(changed.begin() + 26, 4, changed.begin() + 42);
    EXPECT_THAT(parse(changed), HasSubstr("same key"));
    // Every shorter prefix, the empty one included, must be refused; ErrorOf gives "no error" when
    // nothing was thrown.
    for (size_t size = 0; size < written.index.size(); ++size) {
        EXPECT_NE(parse(Bytes(written.index.begin(), written.index.begin() + static_cast<std::ptrdiff_t>(size))),
                  "no error")
            << size;
    }
}

// --- the older package ---

/// Tree blocks of an older package: the pool index of each tree's path, its root code and its children.
Bytes OlderPackage(const std::vector<std::string>& pool, const std::vector<support::ChunkWriter>& trees) {
    // Each tree is a chunk of its own inside one outer chunk, and that outer chunk follows the
    // chunk of the string pool.
    support::ChunkWriter blocks;
    for (const auto& tree : trees) blocks.PutChunk(tree);
    return support::ChunkWriter().PutChunk(support::PoolBlock(pool, false)).PutChunk(blocks).bytes;
}

TreeNodeSpec Leaf(int32_t value) {
    TreeNodeSpec leaf{kLeaf, {}, {}};
    // One int, matching exactly what the reader registered for kLeaf takes.
    leaf.fields.Put(value);
    return leaf;
}

TEST_F(TreePackageTest, AnOlderPackageReadsAllItsTreesAtOnceByFileName) {
    FakeAsset asset("tree/old.bytes", HashCode::Parse("1"), ITreePackageAsset::kStream);
    TreePackageExpired package(&asset);
    package.Parse(std::make_shared<const Bytes>(
        OlderPackage({"Assets/Res/Boss.bytes", "x/Minion.tree"},
                     {support::TreeBlock(0, kRoot, {Leaf(1), Leaf(2)}), support::TreeBlock(1, kRoot, {Leaf(3)})})));

    std::shared_ptr<TreeCore> boss, minion;
    ASSERT_TRUE(package.TryGet("Boss", boss));
    ASSERT_TRUE(package.TryGet("Minion", minion));
    // The key is the file name without folder and extension, so Assets/Res/Boss.bytes is found as
    // Boss and not by its path. The miss sets boss to null, which is why it is fetched again
    // below.
    EXPECT_FALSE(package.TryGet("Assets/Res/Boss.bytes", boss));
    EXPECT_EQ(boss, nullptr);
    EXPECT_TRUE(package.Contains("Minion"));
    EXPECT_EQ(package.GetTrees().size(), 2u);
    ASSERT_TRUE(package.TryGet("Boss", boss));
    EXPECT_EQ(package.GetTrees()[0], boss);
    EXPECT_EQ(boss->treeSourceKey, "Boss");
    EXPECT_EQ(minion->treeSourceKey, "Minion");
    EXPECT_EQ(boss->GetChildAt(1)->hierarchyId, 2);
    EXPECT_EQ(LeafValue(minion), 3);
    // Numbering restarts with each tree: Boss uses ids 0 to 2, yet Minion's first leaf has id 1
    // again.
    EXPECT_EQ(minion->GetChildAt(0)->hierarchyId, 1);
    EXPECT_EQ(FirstLines(log, LogType::Error), "");

    EXPECT_EQ(ErrorOf([&] { package.Parse(nullptr); }), "old byte is nil");
}

TEST_F(TreePackageTest, AnOlderPackageKeepsTheTreesReadBeforeAFailure) {
    FakeAsset asset("tree/old.bytes", HashCode::Parse("1"), ITreePackageAsset::kStream);
    const auto parse = [&](const Bytes& bytes) {
        // Parse is called outside ErrorOf, so an exception from it would fail the test; damage
        // must end the reading quietly and keep what came before.
        auto package = std::make_shared<TreePackageExpired>(&asset);
        package->Parse(std::make_shared<const Bytes>(bytes));
        std::vector<std::string> keys;
        for (const auto& tree : package->GetTrees()) keys.push_back(tree->treeSourceKey);
        return keys;
    };
    // The second block has the unregistered root code 66. Reading stops there, so the sound third
    // block, Two, is not loaded either.
    EXPECT_THAT(parse(OlderPackage({"a/One", "b/Two"}, {support::TreeBlock(0, kRoot, {}), support::TreeBlock(1, 66, {}),
                                                        support::TreeBlock(1, kRoot, {})})),
                ElementsAre("One"));
    EXPECT_THAT(FirstLines(log, LogType::Error),
                HasSubstr("66 is not exist|[GlobalLog]Tree root 66 is not supported|"));

    // Both paths shorten to the key One, and the second tree is not added.
    EXPECT_THAT(
        parse(OlderPackage({"a/One", "b/One"}, {support::TreeBlock(0, kRoot, {}), support::TreeBlock(1, kRoot, {})})),
        ElementsAre("One"));
    // The second block names pool entry 3 while the pool holds one string.
    EXPECT_THAT(parse(OlderPackage({"a/One"}, {support::TreeBlock(0, kRoot, {}), support::TreeBlock(3, kRoot, {})})),
                ElementsAre("One"));
    // With a single tree, a cut at any byte leaves that tree incomplete, so the result is empty
    // each time. Parsing the whole file afterwards shows that the bytes themselves are good.
    const Bytes whole = OlderPackage({"a/One"}, {support::TreeBlock(0, kRoot, {Leaf(1)})});
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_THAT(parse(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))), testing::IsEmpty());
    }
    EXPECT_THAT(parse(whole), ElementsAre("One"));
}

}  // namespace
}  // namespace keln::test
