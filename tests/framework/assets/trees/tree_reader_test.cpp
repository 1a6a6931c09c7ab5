/*
 * Tests turning tree bytes into linked nodes, and the registry that maps a node code to a factory
 * and a field reader. TreeFile and ChunkWriter build the input; Bin2Tree accepts both the current
 * and the older layout, while Bin2TreeV1 takes only the current one. For each child block the code
 * picks the factory, the reader fills in the fields, and the nodes kept are numbered in pre-order
 * from 0 at the root. Codes must therefore be registered before a read. Damaged input has to end
 * in an exception rather than in a partial tree.
 */
#include <gmock/gmock.h>

#include "framework/assets/catalogue/script_version.h"
#include "framework/assets/trees/bin2tree.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/reflect/registration.h"
#include "tests/framework/assets/trees/test_nodes.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_file_builder.h"

namespace keln::test {
namespace {

using support::ErrorOf;
using support::TreeFile;
using support::TreeNodeSpec;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The first three codes are registered by the fixture, kNothing with a factory that returns null;
// kUnknown is left unregistered.
constexpr int32_t kWithFields = 1, kPlain = 2, kNothing = 3, kUnknown = 99;

/// A node of code 1 with its value and the pool index of its label.
TreeNodeSpec Valued(int32_t value, int32_t label, std::vector<TreeNodeSpec> children = {}) {
    TreeNodeSpec node{kWithFields, {}, std::move(children)};
    // The order, value and then label, must match the reader registered for kWithFields.
    node.fields.Put(value, label);
    return node;
}

// Follows child indices downwards, so {0, 0} is the first child of the first child. The result is
// null when the last node is not a TestNode; a null node on the way would be dereferenced.
std::shared_ptr<TestNode> At(const std::shared_ptr<TreeCore>& node, std::initializer_list<int32_t> path) {
    std::shared_ptr<TreeCore> at = node;
    for (const int32_t index : path) at = at->GetChildAt(index);
    return std::dynamic_pointer_cast<TestNode>(at);
}

// Registers three kinds of node: one with fields, one without, and one whose factory makes
// nothing.
class TreeReader : public testing::Test {
protected:
    TreeReader() {
        TreeFactory::Register<TestNode>(kWithFields, [](IByteReader& reader, StringTable pool, TreeCore& node) {
            auto& typed = dynamic_cast<TestNode&>(node);
            typed.value = reader.ReadInt();
            typed.label = ByteArrayTools::ReadString(reader, pool);
        });
        TreeFactory::Register<TestNode>(kPlain);
        // The reader counts its calls through this, so the registration must not be used once the
        // fixture is gone.
        TreeFactory::Register(
            kNothing, [] { return std::shared_ptr<TreeCore>(); },
            [this](IByteReader&, StringTable, TreeCore&) { ++nullReads; });
    }

    const RegisteredFamilies families;
    support::LogCapture log;
    int nullReads = 0;
};

TEST_F(TreeReader, ReadsFieldsAndNumbersTheNodesInPreOrder) {
    // root (1 "a" (2 plain (3 "b")), 4 "a")
    const auto file = TreeFile({"tree", "a", "b"}, kPlain,
                               {Valued(10, 1, {TreeNodeSpec{kPlain, {}, {Valued(30, 2)}}}), Valued(40, 1)});
    // The same bytes go through three entry points, a byte vector, a shared buffer and a plain
    // pointer with its length, and must give the same tree.
    for (const auto& root :
         {Bin2Tree::Read(file, "boss"), Bin2TreeV1::Read(std::make_shared<const Bytes>(file), "boss"),
          Bin2TreeV1::Read(file.data(), static_cast<int32_t>(file.size()), "boss")}) {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->hierarchyId, 0);
        ASSERT_EQ(root->numChildren(), 2);
        EXPECT_EQ(At(root, {0})->hierarchyId, 1);
        EXPECT_EQ(At(root, {0})->value, 10);
        EXPECT_EQ(At(root, {0})->label, "a");
        EXPECT_EQ(At(root, {0, 0})->hierarchyId, 2);
        EXPECT_EQ(At(root, {0, 0, 0})->hierarchyId, 3);
        EXPECT_EQ(At(root, {0, 0, 0})->label, "b");
        EXPECT_EQ(At(root, {0, 0, 0})->root(), root);
        // The whole subtree of node 1 takes ids 1 to 3 first, so its sibling gets 4.
        EXPECT_EQ(At(root, {1})->hierarchyId, 4);
        EXPECT_EQ(At(root, {1})->value, 40);
        EXPECT_TRUE(At(root, {1})->enabled);
    }
}

TEST_F(TreeReader, ATreeOfOnlyItsRootHasNoChildren) {
    for (const bool current : {true, false}) {
        const auto root = Bin2Tree::Read(TreeFile({"tree"}, kWithFields, {}, current), "boss");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->numChildren(), 0);
        // The root's code has a reader on purpose: the value staying 0 shows that the reader is
        // not applied to a root.
        EXPECT_EQ(std::dynamic_pointer_cast<TestNode>(root)->value, 0) << "the root has no fields of its own";
    }
}

TEST_F(TreeReader, TheOlderLayoutIsReadTheSameWay) {
    const auto root = Bin2Tree::Read(TreeFile({"tree", "x"}, kPlain, {Valued(5, 1), Valued(6, 0)}, false), "old");
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(At(root, {0})->label, "x");
    // Label 0 is the first pool string, the same one that names the tree.
    EXPECT_EQ(At(root, {1})->label, "tree");
    EXPECT_EQ(At(root, {1})->hierarchyId, 2);
    EXPECT_EQ(ErrorOf([&] { Bin2TreeV1::Read(TreeFile({"tree"}, kPlain, {}, false), "old"); }),
              "old bad buffer format, magic dismatch");
}

TEST_F(TreeReader, AnUnregisteredSubtreeIsDroppedSilently) {
    // The dropped node has a child of its own, so the reader must pass over the whole block to
    // reach the next sibling.
    const auto root = Bin2Tree::Read(
        TreeFile({"tree"}, kPlain, {Valued(1, 0), TreeNodeSpec{kUnknown, {}, {Valued(2, 0)}}, Valued(3, 0)}), "boss");
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(At(root, {0})->hierarchyId, 1);
    // Neither the dropped node nor its child uses up an id; had they been counted, this node would
    // have 4.
    EXPECT_EQ(At(root, {1})->hierarchyId, 2);
    EXPECT_EQ(At(root, {1})->value, 3);
    EXPECT_EQ(FirstLines(log, LogType::Error), "");
}

TEST_F(TreeReader, AFactoryThatMakesNothingIsReportedAndItsFieldsAreNotRead) {
    const auto root = Bin2Tree::Read(
        TreeFile({"tree"}, kPlain, {Valued(1, 0), TreeNodeSpec{kNothing, {}, {}}, Valued(3, 0)}), "boss");
    // As with an unregistered code, the sibling moves up and takes the next id, but this time an
    // error is logged.
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(At(root, {1})->hierarchyId, 2);
    EXPECT_EQ(nullReads, 0);
    EXPECT_EQ(FirstLines(log, LogType::Error), "[GlobalLog]Tree [2] cell [boss] cmd:3  no found|");
}

TEST_F(TreeReader, ARootThatMakesNoNodeGivesNoTree) {
    EXPECT_EQ(Bin2Tree::Read(TreeFile({"tree"}, kUnknown, {Valued(1, 0)}), "boss"), nullptr);
    EXPECT_EQ(FirstLines(log, LogType::Error), "99 is not exist|");
    EXPECT_EQ(Bin2Tree::Read(TreeFile({"tree"}, kNothing, {}), "boss"), nullptr);
    // A missing root is null for the typed read too; a conversion error is kept for a root of the
    // wrong class.
    EXPECT_EQ(Bin2Tree::Read<TestNode>(TreeFile({"tree"}, kNothing, {}), "boss"), nullptr);
}

TEST_F(TreeReader, ATypedReadChecksTheRootsClass) {
    EXPECT_NE(Bin2Tree::Read<TestNode>(TreeFile({"tree"}, kPlain, {}), "boss"), nullptr);
    EXPECT_THROW(Bin2Tree::Read<OtherNode>(TreeFile({"tree"}, kPlain, {}), "boss"), ConversionError);
}

TEST_F(TreeReader, WrongMagicOrVersionIsRefused) {
    auto file = TreeFile({"tree"}, kPlain, {});
    // Byte 4 is the low byte of the version, which follows the 4-byte magic.
    file[4] = 2;
    EXPECT_EQ(ErrorOf([&] { Bin2Tree::Read(file, "boss"); }), "boss bad version , the parse for version == 1 only");
    // Both fields are wrong now, and the magic is the one reported.
    file[0] = 0;
    EXPECT_EQ(ErrorOf([&] { Bin2TreeV1::Read(file.data(), static_cast<int32_t>(file.size()), "boss"); }),
              "boss bad buffer format, magic dismatch");
}

TEST_F(TreeReader, AnErrorBelowANodeIsLoggedAtEachLevelAndEndsTheRead) {
    // The innermost node names a label that the pool does not hold.
    const auto file = TreeFile({"tree"}, kPlain, {Valued(1, 0, {Valued(2, 0, {Valued(3, 7)})})});
    EXPECT_THROW(Bin2Tree::Read(file, "boss"), OutOfRangeError);
    // Three nodes enclose the failing one, counting the root, but two lines are logged before the
    // exception reaches the caller.
    EXPECT_EQ(FirstLines(log, LogType::Error),
              "tree boss parse children error 1 3|tree boss parse children error 1 3|");
}

TEST_F(TreeReader, DamagedFilesFailCleanly) {
    const auto file = TreeFile({"tree", "a"}, kPlain, {Valued(1, 1, {Valued(2, 0)}), Valued(3, 1)});
    for (const bool current : {true, false}) {
        const auto whole = current ? file : TreeFile({"tree", "a"}, kPlain, {Valued(1, 1)}, false);
        // The size stops one short of the whole, so every proper prefix is tried, from no bytes at
        // all.
        for (size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(Bin2Tree::Read(cut, "cut"), Error) << size;
        }
    }

    // A pool count of two thousand million, and a name index past the pool.
    auto counted = file;
    const int32_t huge = 2'000'000'000;
    // The magic, the version and the pool's block size take 4 bytes each, which puts the pool
    // count at byte 12.
    std::memcpy(&counted[12], &huge, 4);
    // An overstated count alone does not stop the read; the tree is still built.
    EXPECT_NE(Bin2Tree::Read(counted, "boss"), nullptr);
    EXPECT_THROW(Bin2Tree::Read(support::ChunkWriter()
                                    .Put(uint32_t{0xAB3FF3BA}, int32_t{1})
                                    .PutChunk(support::PoolBlock({"tree"}, true))
                                    .PutChunk(support::TreeBlock(1, kPlain, {}))
                                    .bytes,
                                "boss"),
                 OutOfRangeError);
}

TEST_F(TreeReader, NestingIsBounded) {
    // Each level is a block size and a code, 8 bytes, so a small file could nest very deep.
    constexpr int32_t levels = 100'000;
    support::ChunkWriter tree;
    tree.Put(int32_t{0}, kPlain);
    // The blocks are written from the outermost inwards. With k levels beneath it, a block holds
    // its own 4-byte code and 8 bytes for each of them: 4 for the innermost, 799,996 for the
    // outermost.
    for (int32_t k = levels - 1; k >= 0; --k) tree.Put(8 * k + 4, kPlain);
    const auto deep = support::ChunkWriter()
                          .Put(uint32_t{0xAB3FF3BA}, int32_t{1})
                          .PutChunk(support::PoolBlock({"tree"}, true))
                          .PutChunk(tree)
                          .bytes;
    EXPECT_EQ(ErrorOf([&] { Bin2Tree::Read(deep, "deep"); }), "deep is nested more than 256 levels deep");

    TreeNodeSpec allowed{kPlain, {}, {}};
    // The first node counts as one level and the loop adds kMaxTreeDepth - 1 more, so this is the
    // deepest nesting below a root that is still allowed.
    for (int i = 1; i < kMaxTreeDepth; ++i) allowed = TreeNodeSpec{kPlain, {}, {std::move(allowed)}};
    const auto root = Bin2Tree::Read(TreeFile({"tree"}, kPlain, {allowed}), "deep");
    std::shared_ptr<TreeCore> bottom = root;
    while (bottom->numChildren() > 0) bottom = bottom->GetChildAt(0);
    // Every level has one child and the root has id 0, so the last id equals the number of levels
    // below the root.
    EXPECT_EQ(bottom->hierarchyId, kMaxTreeDepth);
}

// --- the registry ---

class Versioned1 : public TestNode {};
// Adds nothing to TestNode; it exists so that typeid can tell which registration made a node. The
// version numbers are attached in the test below.
class Versioned2 : public TestNode {};

TEST(TreeFactory, ANewerClassVersionReplacesTheRegistrationWithItsReader) {
    // Modules are looked up by name across the process, so a repeated run of this test must not
    // create it again.
    if (!Module::Find("tree_factory_test")) {
        Module& module = Module::Create("tree_factory_test");
        RegisterClass<Versioned1>(module, "test.Versioned1").Attribute(ScriptAotAttribute{1});
        RegisterClass<Versioned2>(module, "test.Versioned2").Attribute(ScriptHotfixAttribute{2});
    }
    // The added number marks which reader ran: the block holds 5, so 105 means the reader made
    // with 100.
    const auto readValue = [](int32_t add) {
        return TreeFactory::ReadCall([add](IByteReader& reader, StringTable, TreeCore& node) {
            dynamic_cast<TestNode&>(node).value = reader.ReadInt() + add;
        });
    };
    // Needs an empty registry, so earlier tests must have left none of their registrations behind.
    EXPECT_FALSE(TreeFactory::isInited());
    TreeFactory::Register<Versioned1>(7, readValue(100));
    EXPECT_TRUE(TreeFactory::isInited());
    const auto readSeven = [] {
        support::ChunkWriter block;
        block.Put(int32_t{5});
        ByteReader reader(block.bytes);
        const auto node = TreeFactory::CreateInstance(7, reader, {});
        return std::make_pair(std::string(typeid(*node).name()), dynamic_cast<TestNode&>(*node).value);
    };
    EXPECT_EQ(readSeven(), std::make_pair(std::string(typeid(Versioned1).name()), 105));

    // Version 2 beats version 1. It comes without a reader, and the old one is not kept, so the
    // value stays 0 instead of 105.
    TreeFactory::Register<Versioned2>(7);
    EXPECT_EQ(readSeven(), std::make_pair(std::string(typeid(Versioned2).name()), 0)) << "the old reader went too";
    TreeFactory::Register<Versioned1>(7, readValue(100));
    // An equal version does not replace the entry either: the value is still 0, not 205.
    TreeFactory::Register<Versioned2>(7, readValue(200));
    EXPECT_EQ(readSeven(), std::make_pair(std::string(typeid(Versioned2).name()), 0));

    TreeFactory::Reset();
    EXPECT_FALSE(TreeFactory::isInited());
    // Without a reader argument an unknown code gives null; the form that takes a reader gives a
    // TreeIgnore instead, as the next test shows.
    EXPECT_EQ(TreeFactory::CreateInstance(7), nullptr);
}

TEST(TreeFactory, NamesACodeInDecimalAndIgnoresWhatItCannotMake) {
    EXPECT_EQ(TreeFactory::GetName(42), "42");
    EXPECT_EQ(TreeFactory::GetName(-3), "-3");
    ByteReader reader(Bytes{1, 2, 3, 4});
    EXPECT_NE(std::dynamic_pointer_cast<TreeIgnore>(TreeFactory::CreateInstance(5, reader, {})), nullptr);
    // Making the placeholder consumes nothing, so all four bytes are left for the caller to skip.
    EXPECT_EQ(reader.byteAvailable(), 4);
}

}  // namespace
}  // namespace keln::test
