/*
 * Checks the input state that the game polls, fed by injected window events. Injected input is
 * queued and takes effect at the next frame, so tests inject, run a frame and then look. Whether
 * something went down or up holds for one frame, while being held lasts until the release. Lua
 * scripts are checked for both reading this state and injecting into it.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/graphics/screen.h"
#include "platform/script/lua_state.h"
#include "tests/platform/graphics/kept_screen.h"
#include "tests/platform/input/released_input.h"
#include "tests/support/driven_frames.h"

namespace platform {
namespace {

using support::RunFrames;

class InputTest : public testing::Test {
    void SetUp() override {
        support::StartDrivenPlatform();
        input_test::ReleaseInput();
    }
};

// Lists finger and phase in the order in which the touches are reported, so a comparison checks
// that order too.
std::vector<std::pair<int, TouchPhase>> Phases() {
    std::vector<std::pair<int, TouchPhase>> phases;
    for (const Touch& touch : Input::touches()) phases.emplace_back(touch.fingerId, touch.phase);
    return phases;
}

TEST_F(InputTest, AKeyShowsFromTheNextFrameAndARepeatIsNoNewPress) {
    InjectInput::KeyDown(Key::I);
    EXPECT_FALSE(Input::IsHeld(Key::I));
    RunFrames(1);
    EXPECT_TRUE(Input::IsHeld(Key::I) && Input::WentDown(Key::I) && Input::anyWentDown());

    // A second down with no up between, as a keyboard sends while a key is kept down.
    InjectInput::KeyDown(Key::I);
    RunFrames(1);
    EXPECT_TRUE(Input::IsHeld(Key::I));
    EXPECT_FALSE(Input::WentDown(Key::I) || Input::anyWentDown());
}

TEST_F(InputTest, APressAndAReleaseWithinOneFrameAreBothSeen) {
    InjectInput::KeyDown(Key::Tab);
    InjectInput::KeyUp(Key::Tab);
    InjectInput::TouchDown(3, {10, 10});
    InjectInput::TouchUp(3, {12, 10});
    RunFrames(1);
    // Both edges show in the same frame although the key already counts as released; looking at
    // the held state alone would miss the press.
    EXPECT_TRUE(Input::WentDown(Key::Tab) && Input::WentUp(Key::Tab) && !Input::IsHeld(Key::Tab));
    EXPECT_TRUE(Input::WentDown(PointerButton::Left) && Input::WentUp(PointerButton::Left));
    // One finger gives two entries here, so a finger number is not unique within a frame.
    EXPECT_EQ(Phases(), (decltype(Phases()){{3, TouchPhase::Began}, {3, TouchPhase::Ended}}));

    RunFrames(1);
    EXPECT_FALSE(Input::WentUp(Key::Tab));
    EXPECT_TRUE(Input::touches().empty());
}

TEST_F(InputTest, OnlyTheFirstFingerStandsInForTheMouse) {
    InjectInput::TouchDown(0, {10, 10});
    InjectInput::TouchDown(1, {50, 50});
    RunFrames(1);
    InjectInput::TouchMove(1, {52, 50});
    // Two moves in one frame make one entry with the summed delta: (2, 0) + (3, 1) = (5, 1).
    InjectInput::TouchMove(1, {55, 51});
    RunFrames(1);
    EXPECT_EQ(Phases(), (decltype(Phases()){{0, TouchPhase::Stationary}, {1, TouchPhase::Moved}}));
    EXPECT_EQ(Input::touches()[1].delta, Vector2(5, 1));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));

    InjectInput::TouchUp(0, {11, 10});
    // Finger 0 lands again while finger 1 is still down. It joins the end of the list and no
    // longer stands in for the mouse, which stays at (11, 10), where it was lifted.
    InjectInput::TouchDown(0, {90, 90});
    // The second frame lets the ended and begun entries pass, leaving both fingers stationary.
    RunFrames(2);
    EXPECT_EQ(Phases(), (decltype(Phases()){{1, TouchPhase::Stationary}, {0, TouchPhase::Stationary}}));
    EXPECT_FALSE(Input::IsHeld(PointerButton::Left));
    EXPECT_EQ(Input::mousePosition(), Vector2(11, 10));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    InjectInput::KeyDown(Key::RightControl);
    InjectInput::MouseDown(PointerButton::Right);
    InjectInput::TouchDown(0, {1, 1});
    InjectInput::Composition("tiê");
    RunFrames(1);
    EXPECT_TRUE(Input::modifiers().control);
    EXPECT_EQ(Input::composition(), "tiê");

    // Whatever was held gets a release that code can see, and the touch ends as cancelled instead
    // of ended. The left button goes too, as the touch was holding it.
    InjectInput::Focus(false);
    RunFrames(1);
    EXPECT_FALSE(Input::hasFocus() || Input::modifiers().control || Input::IsHeld(PointerButton::Left));
    EXPECT_TRUE(Input::WentUp(Key::RightControl) && Input::WentUp(PointerButton::Right));
    EXPECT_EQ(Phases(), (decltype(Phases()){{0, TouchPhase::Canceled}}));
    EXPECT_EQ(Input::composition(), "");

    // The real release may arrive late. The key is up already, so it must not count as a second
    // one.
    InjectInput::KeyUp(Key::RightControl);
    RunFrames(1);
    EXPECT_FALSE(Input::WentUp(Key::RightControl));
}

TEST_F(InputTest, ScriptsSeeTheKeyboardFromTheNextFrameAndTheSafeAreaAtOnce) {
    // Declared first and so destroyed last, after the Lua state.
    const graphics_test::KeptScreen screen;
    const auto lua = LuaState::Create();
    // Reads all three values through Lua, so one comparison shows which have changed at that
    // moment.
    const auto seen = [&] {
        return std::tuple(lua->Run<bool>("return host.platform.Input.screenKeyboardVisible"),
                          lua->Run<Rect>("return host.platform.Input.screenKeyboardArea"),
                          lua->Run<Rect>("return host.platform.Screen.safeArea"));
    };
    // The size has to come first, because a new size resets the safe area to the whole screen, as
    // the last check shows.
    Screen::SetSize(800, 600);
    Screen::SetSafeArea({40, 0, 720, 560});
    InjectInput::ScreenKeyboard(true, {0, 0, 800, 250});
    // The safe area is already the new one, while the keyboard waits for the frame.
    EXPECT_EQ(seen(), std::tuple(false, Rect(), Rect(40, 0, 720, 560)));
    RunFrames(1);
    EXPECT_EQ(seen(), std::tuple(true, Rect(0, 0, 800, 250), Rect(40, 0, 720, 560)));

    // An area is passed along, but a hidden keyboard reports an empty one.
    InjectInput::ScreenKeyboard(false, {0, 0, 800, 250});
    Screen::SetSize(600, 800);
    RunFrames(1);
    EXPECT_EQ(seen(), std::tuple(false, Rect(), Rect(0, 0, 600, 800)));
}

TEST_F(InputTest, ScriptsInjectWhatAWindowWouldFromTheNextFrame) {
    const auto lua = LuaState::Create();
    // The script's input goes through the same queue, so it is not visible until a frame has run.
    lua->Run(R"(
        local inject, P = host.platform.InjectInput, host.platform
        inject.MouseMove(P.Vector2(30, 40))
        inject.MouseDown(P.PointerButton.Left)
        inject.KeyDown(P.Key.Tab)
        inject.Composition("mật")
    )");
    EXPECT_FALSE(Input::WentDown(Key::Tab));
    RunFrames(1);
    EXPECT_TRUE(Input::WentDown(Key::Tab));
    EXPECT_TRUE(Input::WentDown(PointerButton::Left));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    EXPECT_EQ(Input::composition(), "mật");
    // The button may also be given by its number; 0 releases the left one.
    lua->Run("host.platform.InjectInput.KeyUp(host.platform.Key.Tab) host.platform.InjectInput.MouseUp(0)");
    RunFrames(1);
    EXPECT_TRUE(Input::WentUp(Key::Tab));
    EXPECT_TRUE(Input::WentUp(PointerButton::Left));
    EXPECT_FALSE(Input::IsHeld(PointerButton::Left));
}

}  // namespace
}  // namespace platform
