#pragma once

#include <initializer_list>

#include "platform/input/input.h"
#include "tests/support/driven_frames.h"

// What a player does, each with the frames that it takes. Positions are screen pixels from the lower left corner.

namespace support {

inline void PointAt(platform::Vector2 position) {
    platform::InjectInput::MouseMove(position);
    RunFrames(1);
}

inline void PressAt(platform::Vector2 position, platform::PointerButton button = platform::PointerButton::Left) {
    platform::InjectInput::MouseMove(position);
    platform::InjectInput::MouseDown(button);
    RunFrames(1);
}

inline void ReleaseAt(platform::Vector2 position, platform::PointerButton button = platform::PointerButton::Left) {
    platform::InjectInput::MouseMove(position);
    platform::InjectInput::MouseUp(button);
    RunFrames(1);
}

inline void ClickAt(platform::Vector2 position, platform::PointerButton button = platform::PointerButton::Left) {
    PressAt(position, button);
    ReleaseAt(position, button);
}

inline void TapAt(platform::Vector2 position) {
    platform::InjectInput::TouchDown(0, position);
    RunFrames(1);
    platform::InjectInput::TouchUp(0, position);
    RunFrames(1);
}

/// The keys go down in their order and come up again, within one frame.
inline void PressKeys(std::initializer_list<platform::Key> keys) {
    for (platform::Key key : keys) platform::InjectInput::KeyDown(key);
    for (platform::Key key : keys) platform::InjectInput::KeyUp(key);
    RunFrames(1);
}

inline void TypeText(std::string_view text) {
    platform::InjectInput::Text(text);
    RunFrames(1);
}

}  // namespace support
