#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

/// The keys that the client tells apart. The values are the usage ids of a USB keyboard.
// clang-format off
enum class Key : uint8_t {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return = 40, Escape, Backspace, Tab, Space,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = 73, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
    KeypadEnter = 88,
    LeftControl = 224, LeftShift, LeftAlt, LeftMeta, RightControl, RightShift, RightAlt, RightMeta,
};
// clang-format on

struct NamedKey {
    const char* name;
    Key key;
};
std::span<const NamedKey> AllKeys();

/// The enumerator's name; empty for a value that has none.
std::string_view ToString(Key key);

/// Which of these are held, on either side of the keyboard.
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

}  // namespace platform
