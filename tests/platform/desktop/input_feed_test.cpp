/*
 * Pushes hand-made SDL events into the queue and checks what the engine's input state makes of
 * them. Send() queues an event and runs Frame(), which first lets the Desktop pump the queue and
 * then runs one engine frame, so a test can look at the result straight away. State carries over
 * between the calls within a test: a key stays held until something releases it.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/text_entry.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

/// Events that no tool can make a bare display send.
class WindowEvents : public testing::Test {
protected:
    WindowEvents() {
        support::StartDrivenPlatform();
        Frame();
    }

    void Frame() {
        desktop.PumpEvents();
        support::RunFrames(1);
    }

    void Send(SDL_Event event) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Frame();
    }

    static SDL_Event Of(SDL_EventType type) { return {.type = type}; }

    Desktop desktop{{.width = 100, .height = 50, .offscreen = true}};
};

TEST_F(WindowEvents, LetterGoesByTheLayoutAndIsLetGoWithTheFocus) {
    SDL_Event key = Of(SDL_KEYDOWN);
    key.key.state = SDL_PRESSED;
    key.key.keysym = {SDL_SCANCODE_Q, SDLK_a, 0, 0};
    Send(key);
    EXPECT_TRUE(Input::IsHeld(Key::A));
    EXPECT_FALSE(Input::IsHeld(Key::Q));

    // Cut to a byte, this place would be that of B.
    key.key.keysym = {static_cast<SDL_Scancode>(256 + SDL_SCANCODE_B), SDLK_UNKNOWN, 0, 0};
    Send(key);
    // A is still held at this point but went down in an earlier frame, so only the unknown key
    // could make this true.
    EXPECT_FALSE(Input::anyWentDown());

    // No key-up event is sent for A; losing the focus alone must release it.
    SDL_Event blur = Of(SDL_WINDOWEVENT);
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(blur);
    EXPECT_FALSE(Input::hasFocus() || Input::IsHeld(Key::A));
}

TEST_F(WindowEvents, InputMethodRunsOnlyWhileTextIsWantedAndItsCompositionArrivesWhole) {
    EXPECT_FALSE(SDL_IsTextInputActive());
    TextEntry::setRequest(TextEntry::Request());
    Frame();
    EXPECT_TRUE(SDL_IsTextInputActive());

    const std::string sentence = "Tiếng Việt dài hơn ba mươi hai byte";
    SDL_Event editing = Of(SDL_TEXTEDITING_EXT);
    // The receiver of this kind of event frees its text with SDL_free, so the text has to come
    // from SDL's allocator. The plain editing event holds only 32 bytes, fewer than this sentence
    // needs.
    editing.editExt.text = SDL_strdup(sentence.c_str());
    Send(editing);
    EXPECT_EQ(Input::composition(), sentence);

    TextEntry::setRequest(std::nullopt);
    Frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowEvents, ClosingAsksTheEngineToQuit) {
    // A quit once asked for stays asked for, so it is asked in a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        EXPECT_FALSE(Engine::quitRequested());
        Send(Of(SDL_QUIT));
        EXPECT_TRUE(Engine::quitRequested());
    });
}

}  // namespace
}  // namespace platform
