/*
 * Tests how tree nodes hold their children, find their parent and root, let go of what they own,
 * and walk a subtree. Nodes are made through TreeCore::New and joined by SetChildren, which links
 * both ways: a parent owns its children, while a child only refers back. Failures show up either
 * as an exception, read through ErrorOf, or as logged errors, read from a LogCapture after
 * GlobalLogger::Release.
 */
#include "framework/assets/trees/tree_core.h"

#include <gmock/gmock.h>

#include "framework/foundation/runtime/global_logger.h"
#include "tests/framework/assets/trees/test_nodes.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"

namespace keln::test {
namespace {

using support::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(TreeArray, ChildrenAreSetOnceAndKnowTheirParent) {
    const auto node = TreeCore::New<TestNode>();
    const auto a = TreeCore::New<TestNode>(), b = TreeCore::New<TestNode>();
    EXPECT_EQ(node->numChildren(), 0);
    // IsLeaf does not follow the child count: a node with no children yet is still not a leaf.
    EXPECT_FALSE(node->IsLeaf());

    node->SetChildren(Nodes({a, b}));
    // The second call must change nothing, so the count stays at 2 instead of falling to 0.
    node->SetChildren({});
    ASSERT_EQ(node->numChildren(), 2);
    EXPECT_EQ(node->GetChildAt(0), a);
    EXPECT_EQ(node->GetChildAt(1), b);
    EXPECT_EQ(a->parent(), node);
    EXPECT_EQ(b->parent(), node);

    // With two children the valid indices are 0 and 1, so -1 and 2 are the nearest values outside
    // on either side.
    for (const int32_t index : {-1, 2}) EXPECT_EQ(ErrorOf([&] { node->GetChildAt(index); }), "Invalid child index");
    EXPECT_EQ(ErrorOf([&] { node->AddChild(a); }), "TreeArray::AddChild");
    EXPECT_EQ(node->numChildren(), 2);
}

TEST(TreeArray, ParentLinksDoNotKeepAParentAlive) {
    const auto child = TreeCore::New<TestNode>();
    {
        const auto node = TreeCore::New<TestNode>();
        node->SetChildren(Nodes({child}));
    }
    // The block held the only owning handle to the parent, so the child now sees no parent and
    // becomes its own root.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->root(), child);
}

TEST(TreeCore, RootIsTheTopmostNode) {
    const auto top = TreeCore::New<TestNode>(), middle = TreeCore::New<TestNode>();
    const auto lower = TreeCore::New<TestNode>(), bottom = TreeCore::New<TestNode>();
    top->SetChildren(Nodes({middle}));
    middle->SetChildren(Nodes({lower}));
    lower->SetChildren(Nodes({bottom}));

    EXPECT_EQ(bottom->root(), top);
    EXPECT_EQ(top->root(), top);
    // The qualified call picks the base class's root, which must agree with the one reached
    // through TestNode.
    EXPECT_EQ(bottom->TreeCore::root(), top);
}

TEST(TreeCore, ReleasesOnceWhetherDisposedOrDropped) {
    int released = 0;
    auto disposed = TreeCore::New<TestNode>();
    // The node writes through this pointer when it is released, so the counter has to outlive the
    // node.
    disposed->released = &released;
    disposed->Dispose();
    disposed->Dispose();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(disposed->disposed());
    // Destroying a node that was already disposed must not release it a second time.
    disposed.reset();
    EXPECT_EQ(released, 1);

    auto dropped = TreeCore::New<TestNode>();
    dropped->released = &released;
    // Here Dispose was never called; dropping the last handle does the release and takes the
    // counter from 1 to 2.
    dropped.reset();
    EXPECT_EQ(released, 2);
}

TEST(TreeCore, AFailingReleaseIsLoggedAndCountsAsDone) {
    support::LogCapture log;
    int released = 0;
    const auto node = TreeCore::New<TestNode>();
    node->released = &released;
    node->failOnRelease = true;

    node->Dispose();
    // The failed release is not tried again: the counter stays at 1 and one error is logged, not
    // two.
    node->Dispose();
    GlobalLogger::Release();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(node->disposed());
    EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("cannot let go")));
}

TEST(GenericTreeArray, TypedViewsOfAnotherFamilyAreNull) {
    const auto node = TreeCore::New<TestNode>();
    const auto other = TreeCore::New<OtherNode>();
    const auto same = TreeCore::New<TestNode>();
    // One child list may mix node families; only the typed accessors tell them apart.
    node->SetChildren(Nodes({other, same}));

    EXPECT_EQ(node->GetChildAt(0), nullptr);
    EXPECT_EQ(node->TreeCore::GetChildAt(0), other);
    EXPECT_EQ(node->GetChildAt(1), same);
    EXPECT_EQ(same->parent(), node);
    // The link itself exists, as the next line shows, but the parent is not of OtherNode's family,
    // so the typed view gives null.
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_EQ(other->TreeCore::parent(), node);
    EXPECT_EQ(ErrorOf([&] { node->AddChild(same); }), "TreeArray::AddChild");
}

/// 1 (2 (3), 4)
std::shared_ptr<TestNode> SmallTree() {
    std::shared_ptr<TestNode> nodes[4];
    for (int i = 0; i < 4; ++i) {
        nodes[i] = TreeCore::New<TestNode>();
        nodes[i]->value = i + 1;
    }
    nodes[1]->SetChildren(Nodes({nodes[2]}));
    nodes[0]->SetChildren(Nodes({nodes[1], nodes[3]}));
    // The local array dies here, and the root keeps the other three nodes alive through the child
    // links.
    return nodes[0];
}

TEST(GenericTreeArray, ForeachWalksInPreOrder) {
    const auto root = SmallTree();
    std::vector<int32_t> seen;
    root->Foreach([&](TestNode& node) { seen.push_back(node.value); }, false);
    EXPECT_THAT(seen, ElementsAre(1));

    seen.clear();
    root->Foreach([&](TestNode& node) { seen.push_back(node.value); }, true);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));

    std::vector<int32_t> passed;
    // This overload hands the extra argument to the callback by reference, so a lambda without
    // captures can still fill the caller's vector.
    root->Foreach([](TestNode& node, std::vector<int32_t>& into) { into.push_back(node.value * 10); }, passed, true);
    EXPECT_THAT(passed, ElementsAre(10, 20, 30, 40));
}

TEST(GenericTreeArray, AFailingWalkIsLoggedAtEachLevelOnItsWayUp) {
    support::LogCapture log;
    const auto root = SmallTree();
    const auto walk = [&] {
        root->Foreach(
            [](TestNode& node) {
                if (node.value == 3) throw InvalidOperationError("bad node");
            },
            true);
    };
    EXPECT_EQ(ErrorOf(walk), "bad node");
    GlobalLogger::Release();
    // Node 3 is child 0 of node 2, which is child 0 of node 1, so the error passes two parents and
    // leaves two entries, both with index 0.
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre(HasSubstr(", 0) \n bad node"), HasSubstr(", 0) \n bad node")));
    EXPECT_THAT(log.messages(LogType::Error)[0], HasSubstr("fuck "));
}

}  // namespace
}  // namespace keln::test
