/*
 * Checks how DataProvider turns a raw list into indexed data, how it borrows lists from
 * ListPool<Value> and returns them, and how a script uses it. Empty entries are replaced by
 * placeholders, so positions in the list are kept, and a lookup by value gives the first index.
 * The pool's count is shared by the whole process, so it is compared with a starting value and not
 * with zero.
 */
#include "framework/ui/data/data_provider.h"

#include <gmock/gmock.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/ui/register_types.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/scene_object.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Provider : public testing::Test {
protected:
    Provider() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
    }

    static std::vector<std::string> Errors(const support::LogCapture& log) {
        // Held log lines have to be released before the capture is read, or the errors would be
        // missed.
        GlobalLogger::Release();
        return log.messages(LogType::Error);
    }

    support::LogCapture log;
};

// Strings, numbers and null hold no instance and are ruled out first; after that the type is
// compared with that of a newly wrapped ReferenceNull.
bool IsPlaceholder(const Value& item) {
    const Value::Instance* instance = item.ifInstance();
    return instance && instance->type == ToValue(std::make_shared<ReferenceNull>()).type();
}

TEST_F(Provider, EmptyEntriesBecomeDistinctPlaceholdersAndARepeatKeepsItsFirstIndex) {
    const Ref<Object> destroyed = SceneObject::Create("gone");
    DestroyImmediate(destroyed);
    // Indexes 1, 2, 4 and 5 count as empty: null, the strings "nil" and "null", and a destroyed
    // object. That is why looking up "nil" later gives -1.
    DataProvider provider(
        {Value("sword"), Value(), Value("nil"), Value("sword"), Value("null"), Value(destroyed), Value(7)});
    ASSERT_EQ(provider.Count(), 7);
    EXPECT_EQ(provider.Item(0), Value("sword"));
    for (int32_t index : {1, 2, 4, 5}) EXPECT_TRUE(IsPlaceholder(provider.Item(index))) << index;
    // Placeholders must differ from one another, otherwise the second would be reported as a
    // repeat and lose its own index.
    EXPECT_NE(provider.Item(1), provider.Item(2));
    EXPECT_EQ(provider.GetDataIndex(provider.Item(2)), 2);
    EXPECT_EQ(provider.Item(3), Value("sword")) << "a repeat stays in the list";
    EXPECT_EQ(provider.GetDataIndex(Value("sword")), 0);
    EXPECT_EQ(provider.GetDataIndex(Value(7)), 6);
    EXPECT_EQ(provider.GetDataIndex(Value("nil")), -1);
    EXPECT_TRUE(provider.Contains(Value("sword")));
    EXPECT_FALSE(provider.Contains(Value("shield")));
    EXPECT_FALSE(provider.Contains(Value()));
    EXPECT_THAT(Errors(log), ElementsAre(HasSubstr("]sword is conflict at 3 <=> 0\r\n")));

    // 7 is the first index past the end; out of range gives a null value.
    for (int32_t index : {-1, 7, 100}) EXPECT_TRUE(provider.Item(index).isNull()) << index;
}

TEST_F(Provider, ReleasingGivesTheListAndTheMapBackToTheirPools) {
    const int32_t out = ListPool<Value>::countActive();
    {
        DataProvider provider({Value(1), Value(2)});
        EXPECT_EQ(ListPool<Value>::countActive(), out + 1);
        provider.SetData({Value(3)});
        EXPECT_EQ(provider.Count(), 1);
        EXPECT_EQ(provider.GetDataIndex(Value(3)), 0);
        EXPECT_EQ(provider.GetDataIndex(Value(1)), -1) << "the map was emptied";

        // An empty list hands the pooled one back at once, without waiting for Dispose.
        provider.SetData({});
        EXPECT_EQ(provider.Count(), 0);
        EXPECT_FALSE(provider.Contains(Value(3)));
        EXPECT_TRUE(provider.Item(0).isNull());
        EXPECT_EQ(ListPool<Value>::countActive(), out);

        provider.SetData({Value(4)});
        provider.Dispose();
        // A second Dispose must not return the list twice, which would bring the count below its
        // start.
        provider.Dispose();
        EXPECT_EQ(provider.Count(), 0);
        // A disposed provider can be filled again; this list is left for the destructor.
        provider.SetData({Value(5)});
    }
    // The destructor gave the last list back too.
    EXPECT_EQ(ListPool<Value>::countActive(), out);
    DataProvider released;
    EXPECT_EQ(released.Count(), 0);
    EXPECT_EQ(released.GetDataIndex(Value(1)), -1);
    EXPECT_THAT(Errors(log), IsEmpty());
}

TEST_F(Provider, AScriptFillsAProviderFromATable) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    // Item counts from 0 although Lua tables count from 1, so "a" is Item(0). Item(1) is the
    // placeholder for "nil" and not nil itself, while Item(3) is past the end.
    support::RunChunk(*state, R"(
        local ui = host.keln.ui
        local provider = ui.DataProvider({ "a", "nil", 5 })
        assert(provider.Count == 3)
        assert(provider:Item(0) == "a" and provider:Item(2) == 5)
        assert(provider:GetDataIndex(5) == 2 and provider:Contains("a"))
        assert(provider:Item(1) ~= nil and provider:Item(3) == nil)
        provider:SetData({})
        assert(provider.Count == 0)
        provider:Dispose()
    )");
}

}  // namespace
}  // namespace keln
