/*
 * Builds option entries in Lua with no argument, a text, a sprite, or both, and reads them back in
 * C++ through the global `list`. The two sides must see the same entry objects.
 */
#include "framework/ui/data/provide_data.h"

#include <gmock/gmock.h>

#include "framework/ui/register_types.h"
#include "platform/graphics/texture.h"
#include "tests/support/driven_frames.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class Options : public testing::Test {
protected:
    Options() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
    }

    void Run(std::string_view chunk) { support::RunChunk(*state, chunk); }

    std::shared_ptr<LuaState> state = LuaState::Create();
};

TEST_F(Options, AScriptBuildsAListOfOptionsFromEachKindOfConstructor) {
    const Ref<Sprite> coin = Create<Sprite>(Create<PixelTexture>(4, 4));
    state->globals().Set("coin", coin);
    // `list` is left global so that C++ can fetch it. The text of options[1] is changed after the
    // assignment, and C++ must see that change at index 0. An omitted image reads as nil and an
    // omitted text as an empty string.
    Run(R"(
        local ui = host.keln.ui
        list = ui.ProvideDataList()
        assert(#list.options == 0)
        list.options = { ui.ProvideData(), ui.ProvideData("Vàng"), ui.ProvideData(coin), ui.ProvideData("Xu", coin) }
        local options = list.options
        options[1].text = "Trống"
        assert(options[2].text == "Vàng" and options[2].image == nil)
        assert(options[3].text == "" and options[3].image == coin)
    )");
    const auto list = state->globals().Get<std::shared_ptr<ProvideDataList>>("list");
    ASSERT_EQ(list->options().size(), 4u);
    EXPECT_EQ(list->options()[0]->text(), "Trống") << "the options are shared, not copied";
    EXPECT_EQ(list->options()[3]->text(), "Xu");
    EXPECT_EQ(list->options()[3]->image(), coin);
}

}  // namespace
}  // namespace keln
