#pragma once

#include "platform/desktop/window.h"
#include "platform/input/text_entry.h"

union SDL_Event;

namespace platform {

/// Turns a window's events into injected input, runs its input method as `TextEntry` asks, and lends it the clipboard.
/// A finger arrives as the mouse. Main thread only.
class InputFeed {
public:
    explicit InputFeed(const Window& window);
    InputFeed(const InputFeed&) = delete;
    ~InputFeed();

    void Pump();

private:
    void FollowTextEntry();
    void Feed(const SDL_Event& event) const;
    void FeedMouseMove(int32_t x, int32_t y) const;

    const Window& window_;
    std::optional<TextEntry::Request> textEntry_;
};

}  // namespace platform
