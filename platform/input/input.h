#pragma once

#include <span>
#include <string>
#include <variant>

#include "platform/core/event.h"
#include "platform/input/key.h"
#include "platform/math/rect.h"

// Positions are screen pixels from the lower left corner. Everything here belongs to the main thread.

namespace platform {

/// A finger counts as the left button.
enum class PointerButton { Left, Right, Middle };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    /// Since the last frame.
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
};

/// Fingers have ids from 0 up.
inline constexpr int32_t kMousePointerId = -1;

struct KeyInput {
    Key key = Key::None;
    bool down = false;
    KeyModifiers modifiers;
    /// A held key goes down again and again.
    bool repeat = false;
};
struct PointerInput {
    /// `Cancel` ends a press that the user did not end: the system took the touch, or the window lost the focus.
    enum class Kind { Move, Down, Up, Cancel };

    Kind kind = Kind::Move;
    int32_t pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    Vector2 position;
};
struct WheelInput {
    Vector2 notches;
};
struct TextInput {
    std::string text;
};
struct CompositionInput {
    std::string text;
};
using InputEvent = std::variant<KeyInput, PointerInput, WheelInput, TextInput, CompositionInput>;

/// What the player is doing. It changes at the input step only, and stands still for the rest of the frame.
namespace Input {

bool IsHeld(Key key);
/// During this frame. A press and a release within one frame are both seen; a repeat is neither.
bool WentDown(Key key);
bool WentUp(Key key);
/// Mouse buttons count.
bool anyWentDown();
KeyModifiers modifiers();

/// The first finger on the screen also moves the mouse position and holds the left button.
bool IsHeld(PointerButton button);
bool WentDown(PointerButton button);
bool WentUp(PointerButton button);
Vector2 mousePosition();
/// This frame's notches: +y is away from the player, +x to the right.
Vector2 wheel();

/// In the order in which they began. A finger that begins and ends within one frame is listed once for each.
std::span<const Touch> touches();

/// What an input method is putting together, and has not typed yet.
const std::string& composition();
/// Whether the window has the keyboard's focus. True until told otherwise.
bool hasFocus();

bool screenKeyboardVisible();
/// Empty while it is hidden, and where the system does not tell.
Rect screenKeyboardArea();

/// Raised at the input step for each event in turn, with the state above brought up to that event.
Event<const InputEvent&>& onEvent();
/// Raised at the end of every input step.
Event<>& onEventsDone();

}  // namespace Input

/// How a window or a test feeds `Input`. Each call takes effect at the next frame's input step, in the order of the
/// calls. The release of something that is not held is dropped.
namespace InjectInput {

/// Again while it is held, for each repeat.
void KeyDown(Key key);
void KeyUp(Key key);

void MouseMove(Vector2 position);
/// Where the mouse last moved to.
void MouseDown(PointerButton button);
void MouseUp(PointerButton button);
void Wheel(Vector2 notches);

/// These throw for a negative id.
void TouchDown(int32_t fingerId, Vector2 position);
void TouchMove(int32_t fingerId, Vector2 position);
void TouchUp(int32_t fingerId, Vector2 position);
void TouchCancel(int32_t fingerId);

/// Finished text, which also ends the composition. Return, Backspace and the like come as keys.
void Text(std::string_view text);
/// Empty ends it without typing anything.
void Composition(std::string_view text);

/// Losing the focus lets go of every key, cancels every press and drops the composition.
void Focus(bool focused);
void ScreenKeyboard(bool visible, Rect area = {});

}  // namespace InjectInput
}  // namespace platform
