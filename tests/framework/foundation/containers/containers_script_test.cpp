/*
 * Runs Lua chunks against the foundation containers to check what scripts see of them:
 * constructors, properties, multiple results, nil for missing entries and errors that pcall can
 * catch. Both tests start the driven platform and register the types before they create the state
 * whose chunks look them up under host.keln. The checks are asserts inside the chunks, and
 * RunChunk turns a failed one into a test failure.
 */
#include <gtest/gtest.h>

#include "framework/foundation/register_types.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/foundation/containers/logged_errors.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

// A failed Lua assert arrives here as a LuaError. ADD_FAILURE records it with the script's
// traceback but does not end the test, so checks after the call still run.
void RunChunk(LuaState& state, std::string_view chunk) {
    try {
        state.Run(chunk, "=test");
    } catch (const LuaError& error) {
        ADD_FAILURE() << error.what() << "\n" << error.traceback();
    }
}

TEST(ContainerScripts, ScriptsUseTheMapsOfEveryKeyKind) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Errors that are expected, such as reading index 5 of a map with one entry, are wrapped in
    // pcall; one outside it would end the chunk. TryGet and Get hand their out values back as
    // further results. The key 1 << 40 has a low half of zero, so it would come back as another
    // key if it were cut to 32 bits.
    RunChunk(*state, R"lua(
        local kv = host.keln.database.kv
        local map = kv.HashMap_Int32_Object()
        assert(map.Capacity == 7)
        map:Add(1, "one")
        map:SetItem(2, { size = 2 })
        assert(map.Count == 2 and map:GetItem(1) == "one" and map:GetItem(3) == nil)
        local found, value = map:TryGet(2)
        assert(found and value.size == 2)
        local key, first = map:Get(0)
        assert(key == 1 and first == "one")
        map:RemoveAll(function(v) return v == "one" end)
        assert(map.Count == 1 and not map:Contains(1))
        assert(not pcall(function() map:Get(5) end))

        local byObject = kv.HashMap_Object_Int32(100)
        assert(byObject.Capacity == 107)
        byObject:Add("a", 1)
        byObject:Add(host.platform.Vector3.up, 2)
        assert(byObject:GetItem("a") == 1 and byObject:Remove("a") >= 0 and byObject:Remove("a") == -1)

        local floats = kv.HashMap_Int32_Single()
        floats:Add(4, 0.5)
        assert(floats:GetItem(4) == 0.5)

        local pooled = kv.HashMap_Object_Object.Get()
        pooled:Add("k", "v")
        kv.HashMap_Object_Object.Back(pooled)
        assert(pooled.Count == 0 and kv.HashMap_Object_Object.Get() == pooled)

        local copy = kv.HashMap_Int64_Object()
        local source = kv.HashMap_Int64_Object()
        source:Add(1 << 40, true)
        copy:Copy(source)
        assert(copy:GetItem(1 << 40) == true)

        local union = kv.UnionValue()
        union.type = kv.UnionType.Vector
        union.name = "offset"
        union.value = "1,2,3"
        assert(union.type == kv.UnionType.Vector)
    )lua");
}

TEST(ContainerScripts, ScriptsUseTheSmallCollections) {
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // The queue holds three, so the fourth Enqueue pushes out 1 and Peek gives 2. CopyTo puts "a"
    // and "b" ahead of the "x" already in the target, which moves to index 2. The range from -2 to
    // 8 is cut to 0 to 5 on both axes, hence the size of 25.
    RunChunk(*state, R"lua(
        local utils = host.keln.utils
        local queue = utils.RepeatQueue(3)
        for i = 1, 4 do queue:Enqueue(i) end
        assert(queue.Count == 3 and queue:Peek() == 2 and queue:Dequeue() == 2 and queue:GetItemIndex(4) == 3)
        local items = queue:ToArray()
        assert(#items == 2 and items[1] == 3 and items[2] == 4)
        assert(not pcall(function() utils.RepeatQueue(0) end))

        local list = utils.SimpleList(0)
        list:Add("b")
        list:Insert(0, "a")
        assert(list.Count == 2 and list:GetItem(0) == "a" and list:IndexOf("b") == 1)
        local other = utils.SimpleList()
        other:Add("x")
        list:CopyTo(other)
        assert(other.Count == 3 and other:GetItem(2) == "x")

        local set = utils.UnorderedSet()
        set:Add("a")
        set:Add("a")
        assert(set.Count == 1 and set:Contains("a"))
        local ok, message = pcall(function() set:Add(nil) end)
        assert(not ok and message:find("item is nill"))

        local grid = utils.Array2D(2, 2)
        grid:Set(1, 1, "x")
        assert(grid:Get(1, 1) == "x" and grid:Get(5, 0) == nil)
        local found = grid:TryGet(9, 9)
        assert(not found)

        local range = utils.IntRange(-2, -2, 10, 10):Limite(5, 5)
        assert(range.x == 0 and range.xMax == 5 and range:Size() == 25)
        assert(tostring(range) == "(X:0,Y:0,W:5,H5)")
    )lua");
    // Grid reads outside the 2 by 2 area log an error and give nil or false instead of raising;
    // [5:0] comes from Get(5, 0). The whole list is compared, so one more logged error fails the
    // test.
    EXPECT_EQ(LoggedErrors(), (std::vector<std::string>{"Array2D row is out range [5:0]", "Array2D col is out range"}));
}

}  // namespace
}  // namespace keln
