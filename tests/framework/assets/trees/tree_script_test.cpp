/*
 * Drives the tree classes from a Lua script: it registers node kinds with script functions, builds
 * a tree file with ByteWriter, reads it back and checks the nodes. The host types have to be
 * registered before the script names them.
 */
#include <gmock/gmock.h>

#include "framework/assets/register_types.h"
#include "framework/assets/trees/tree_factory.h"
#include "platform/reflect/registration.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/assets/trees/test_nodes.h"
#include "tests/support/driven_frames.h"

namespace keln::test {
namespace {

TEST(TreeScripts, ScriptsRegisterNodeKindsAndReadTrees) {
    support::StartDrivenPlatform();
    RegisterAssetTypes();
    const RegisteredFamilies families;
    // The module outlives the test, so it is created only when no earlier run has done so.
    if (!Module::Find("tree_script_test")) {
        Module& module = Module::Create("tree_script_test");
        // TreeArray is named as the base so that scripts reach its members, such as GetChildAt and
        // numChildren, on a TestNode.
        RegisterClass<TestNode, TreeArray>(module, "test.TestNode")
            .Constructor([] { return TreeCore::New<TestNode>(); })
            .Field("value", &TestNode::value)
            .Field("label", &TestNode::label);
    }
    const std::shared_ptr<LuaState> state = LuaState::Create();
    try {
        // The file holds a root of code 1 and one child of code 2 with the fields 42 and 1. Lua
        // tables count from 1, so the reader adds 1 to the stored index and finds 'leaf' in the
        // second place. After Reset the root's code is unknown, so the same bytes give nil.
        state->Run(R"(
            local tree = host.keln.database.tree
            assert(tree.TreeCore.MAGIC_CODE == 0xAB3FF3BA and tree.TreeCore.ENCODE_VERSION == 1)
            assert(not tree.TreeFactory.isInited)
            tree.TreeFactory.Register(1, function() return host.test.TestNode() end)
            tree.TreeFactory.Register(2, function() return host.test.TestNode() end, function(reader, pool, node)
                node.value = reader:ReadInt()
                node.label = pool[reader:ReadInt() + 1]
            end)
            assert(tree.TreeFactory.isInited and tree.TreeFactory.GetName(42) == '42')

            local W = host.keln.ByteWriter
            local pool, body, leaf, file = W(), W(), W(), W()
            pool:WriteInt(2) pool:WriteString('name') pool:WriteString('leaf')
            leaf:WriteInt(2) leaf:WriteInt(42) leaf:WriteInt(1)
            body:WriteInt(0) body:WriteInt(1) body:WriteChild(leaf)
            file:WriteUint(0xAB3FF3BA) file:WriteInt(1) file:WriteChild(pool) file:WriteChild(body)

            local root = tree.Bin2Tree.Read(file:ToBuffer(), 'scripted')
            assert(root.numChildren == 1 and not root.IsLeaf)
            local child = root:GetChildAt(0)
            assert(child.value == 42 and child.label == 'leaf' and child.hierarchyId == 1)
            assert(child.parent == root and child.root == root)
            local ok, err = pcall(root.AddChild, root, child)
            assert(not ok and tostring(err):find('TreeArray::AddChild', 1, true))
            tree.TreeFactory.Reset()
            assert(tree.Bin2TreeV1.Read(file:ToBuffer(), 'scripted') == nil)
        )",
                   "=test");
    } catch (const LuaError& error) {
        // A failed assert in the script arrives as a LuaError, and the traceback shows which
        // script line it was.
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

}  // namespace
}  // namespace keln::test
