/*
 * Carries SDL events into `InjectInput` once per `Pump`, and keeps SDL's text input in step with
 * what `TextEntry` requests. `Pump` settles text entry first, then gathers events, publishes the
 * window size and only then hands out the events, since mouse positions are converted with that
 * size. `textEntry_` holds the last request acted on, so an unchanged one costs nothing. The
 * clipboard is connected for as long as the feed lives, except for an offscreen window.
 */
#include "platform/desktop/input_feed.h"

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

using SdlText = std::unique_ptr<char, void (*)(void*)>;

/// A letter goes by what the layout prints on its key, and any other key by its place.
Key KeyOf(const SDL_Keysym& key) {
    // On a French layout the key that prints A counts as A wherever it sits. `SDLK_c` is `SDLK_a`
    // + 2, and so gives `Key::A` + 2.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + key.sym - SDLK_a);
    // The cast relies on `Key` sharing SDL's scancode numbers. A place that `ToString` has no text
    // for becomes None, which `FeedKey` drops.
    const Key byPlace = key.scancode <= UINT8_MAX ? static_cast<Key>(key.scancode) : Key::None;
    return ToString(byPlace).empty() ? Key::None : byPlace;
}

void FeedKey(const SDL_KeyboardEvent& event) {
    const Key key = KeyOf(event.keysym);
    if (key != Key::None) (event.state == SDL_PRESSED ? InjectInput::KeyDown : InjectInput::KeyUp)(key);
}

void FeedButton(const SDL_MouseButtonEvent& event) {
    const auto feed = event.state == SDL_PRESSED ? InjectInput::MouseDown : InjectInput::MouseUp;
    if (event.button == SDL_BUTTON_LEFT) feed(PointerButton::Left);
    if (event.button == SDL_BUTTON_RIGHT) feed(PointerButton::Right);
    if (event.button == SDL_BUTTON_MIDDLE) feed(PointerButton::Middle);
}

void FeedWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) InjectInput::Focus(true);
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) InjectInput::Focus(false);
}

std::string ReadClipboard() {
    const SdlText text(SDL_GetClipboardText(), SDL_free);
    // SDL may return null; otherwise the text is copied into the result before `SDL_free` runs.
    return text ? text.get() : "";
}

}  // namespace

InputFeed::InputFeed(const Window& window) : window_(window) {
    // It starts switched on, and an input method would swallow the keys that the game is played with.
    SDL_StopTextInput();
    if (window.isOffscreen()) return;
    Clipboard::Connect([] { return ReadClipboard(); },
                       [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

InputFeed::~InputFeed() { Clipboard::Connect({}, {}); }

void InputFeed::Pump() {
    FollowTextEntry();
    SDL_PumpEvents();
    // First, since positions are measured from the bottom edge.
    window_.PublishSize();
    // Peeping takes only what is queued already, whereas `SDL_PollEvent` could gather newer events
    // that no longer match the published size.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Feed(event);
}

void InputFeed::FollowTextEntry() {
    const std::optional<TextEntry::Request>& wanted = TextEntry::request();
    if (wanted == textEntry_) return;
    // Within one session only the caret has moved, so the input method is told the new place
    // without being restarted.
    const bool continues = wanted && textEntry_ && wanted->session == textEntry_->session;
    if (textEntry_ && !continues) SDL_StopTextInput();
    textEntry_ = wanted;
    if (!wanted) return;

    // Screen pixels count upwards, so the caret's top edge is `yMax`. With 600 points and 600
    // pixels of height, a caret from 100 to 120 gets its top at 480 and its bottom at 500.
    const Vector2 upperLeft = window_.FromScreen({wanted->caret.x, wanted->caret.yMax()});
    const Vector2 size = window_.FromScreen({wanted->caret.xMax(), wanted->caret.y}) - upperLeft;
    const SDL_Rect caret{RoundToInt(upperLeft.x), RoundToInt(upperLeft.y), RoundToInt(size.x), RoundToInt(size.y)};
    SDL_SetTextInputRect(&caret);
    if (!continues) SDL_StartTextInput();
}

void InputFeed::Feed(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_QUIT:
            return Engine::RequestQuit();
        case SDL_WINDOWEVENT:
            return FeedWindowEvent(event.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return FeedKey(event.key);
        case SDL_TEXTINPUT:
            return InjectInput::Text(event.text.text);
        case SDL_TEXTEDITING:
            return InjectInput::Composition(event.edit.text);
        case SDL_TEXTEDITING_EXT:
            // SDL leaves this text for the receiver to free; the temporary owner does so after
            // `Composition` has returned.
            return InjectInput::Composition(SdlText(event.editExt.text, SDL_free).get());
        case SDL_MOUSEMOTION:
            return FeedMouseMove(event.motion.x, event.motion.y);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Moves the pointer first, so that the button acts where it was pressed.
            FeedMouseMove(event.button.x, event.button.y);
            return FeedButton(event.button);
        case SDL_MOUSEWHEEL:
            return InjectInput::Wheel({event.wheel.preciseX, event.wheel.preciseY});
    }
}

// In a window of 600 points and 600 pixels, y = 0 becomes 599.5 and y = 599 becomes 0.5; without
// the half, the top row would land on 600, just outside.
void InputFeed::FeedMouseMove(int32_t x, int32_t y) const {
    // The centre of the point, so that the top row is on the screen just as the bottom one is.
    InjectInput::MouseMove(window_.ToScreen({x + 0.5f, y + 0.5f}));
}

}  // namespace platform
