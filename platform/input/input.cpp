/*
 * Queues injected input and applies it once a frame, when the engine reaches its input hook.
 * `InputState::Step` first clears what belongs to the last frame, then hands each queued event to
 * its `Apply` overload, which updates the state and then tells the listeners, and at last raises
 * `onEventsDone`. The functions in `InjectInput` only add to the queue, and those in `Input` only
 * read the state, so a value injected now cannot be read before the next step. Mouse and fingers
 * are tracked apart and merged into one position and one set of buttons.
 */
#include "platform/input/input.h"

#include <fmt/format.h>

#include <bitset>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/utf.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

using PointerKind = PointerInput::Kind;

constexpr PointerButton kButtons[] = {PointerButton::Left, PointerButton::Right, PointerButton::Middle};

// This and `ScreenKeyboardChange` are not part of `InputEvent`: listeners hear only what follows
// from a loss of focus, such as releases and cancels.
struct FocusChange {
    bool focused;
};
struct ScreenKeyboardChange {
    bool visible = false;
    Rect area;
};
using Injected =
    std::variant<KeyInput, PointerInput, WheelInput, TextInput, CompositionInput, FocusChange, ScreenKeyboardChange>;

/// Keys or buttons.
template <class Id>
struct Switches {
    // `held` lasts from frame to frame, the other two for one frame. A press and release in the
    // same frame leave both of those set and `held` clear.
    std::bitset<256> held, wentDown, wentUp;

    // The cast keeps the index within 0 to 255, which the 256 bits cover.
    static size_t IndexOf(Id id) { return static_cast<uint8_t>(id); }

    /// False when it is so already.
    bool Set(Id id, bool down) {
        if (held[IndexOf(id)] == down) return false;
        held[IndexOf(id)] = down;
        (down ? wentDown : wentUp).set(IndexOf(id));
        return true;
    }
    bool IsHeld(Id id) const { return held[IndexOf(id)]; }
    bool WentDown(Id id) const { return wentDown[IndexOf(id)]; }
    bool WentUp(Id id) const { return wentUp[IndexOf(id)]; }
    void BeginFrame() { wentDown = wentUp = 0; }
};

bool IsOver(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }

// Made at the first call of `Get`, which is also when `Step` is hooked into the frame.
class InputState {
public:
    static InputState& Get() {
        static InputState state;
        return state;
    }

    template <class Kind>
    void Inject(Kind event) {
        pending_.emplace_back(std::move(event));
    }

    KeyModifiers modifiers() const {
        const auto either = [&](Key left, Key right) { return keys.IsHeld(left) || keys.IsHeld(right); };
        return {.control = either(Key::LeftControl, Key::RightControl),
                .shift = either(Key::LeftShift, Key::RightShift),
                .alt = either(Key::LeftAlt, Key::RightAlt),
                .meta = either(Key::LeftMeta, Key::RightMeta)};
    }

    Switches<Key> keys;
    /// These two follow the leading finger as well as the mouse.
    Switches<PointerButton> buttons;
    Vector2 position;
    Vector2 wheel;
    std::vector<Touch> touches;
    std::string composition;
    bool focused = true;
    ScreenKeyboardChange screenKeyboard;
    Event<const InputEvent&> onEvent;
    Event<> onEventsDone;

private:
    InputState() { Engine::Hook(Engine::FrameHook::Input).AddListener({this, &InputState::Step}); }

    void Step() {
        BeginFrame();
        // What a listener injects waits for the next frame.
        applying_.swap(pending_);
        for (const Injected& event : applying_) std::visit([this](const auto& which) { Apply(which); }, event);
        // Left empty so that the next swap gives `pending_` an empty queue.
        applying_.clear();
        onEventsDone.InvokeGuarded();
    }

    void BeginFrame() {
        keys.BeginFrame();
        buttons.BeginFrame();
        wheel = {};
        // Front to back, so that a finger's last entry is still there to judge its earlier ones by.
        for (auto touch = touches.begin(); touch != touches.end();) {
            // An entry stays only if it is its finger's last and that finger is still down. Of
            // Began, Ended, Began for one finger in one frame, only the third is kept.
            touch = LiveTouch(touch->fingerId) == &*touch ? touch + 1 : touches.erase(touch);
        }
        for (Touch& touch : touches) {
            touch.phase = TouchPhase::Stationary;
            touch.delta = {};
        }
    }

    void Apply(const KeyInput& event) {
        const bool changed = keys.Set(event.key, event.down);
        // The release of a key that is not held is dropped, while a second press goes out as a
        // repeat. The modifiers are read after the change, so pressing Shift reports shift as
        // held.
        if (changed || event.down) onEvent.InvokeGuarded(KeyInput{event.key, event.down, modifiers(), !changed});
    }

    // Taken by value, because `ApplyMouse` and `ApplyTouch` fill in positions that the event came
    // without.
    void Apply(PointerInput event) {
        if (event.pointerId == kMousePointerId ? ApplyMouse(event) : ApplyTouch(event)) onEvent.InvokeGuarded(event);
    }

    bool ApplyMouse(PointerInput& event) {
        if (event.kind == PointerKind::Move) {
            mousePosition_ = event.position;
        } else if (!mouseButtons_.Set(event.button, event.kind == PointerKind::Down)) {
            // A press of a held button, or the end of one that is not held, reaches no listener.
            return false;
        }
        // Button events carry no position of their own and get that of the last mouse move, even
        // if a finger has moved `position` since.
        position = event.position = mousePosition_;
        RefreshButton(event.button);
        return true;
    }

    bool ApplyTouch(PointerInput& event) {
        if (event.kind == PointerKind::Down) {
            // A finger whose end got lost.
            Apply(PointerInput{PointerKind::Cancel, event.pointerId, PointerButton::Left, {}});
            // Asked before the new finger is added, or it would count itself. When the leading
            // finger lifts while another stays down, neither that one nor a newcomer takes the
            // lead until all are up.
            if (!AnyFingerDown()) leadingFinger_ = event.pointerId;
            touches.push_back({event.pointerId, event.position, {}, TouchPhase::Began});
        } else if (Touch* touch = LiveTouch(event.pointerId)) {
            // A cancel comes without a position, so the finger ends where it last was.
            if (event.kind == PointerKind::Cancel) event.position = touch->position;
            Advance(*touch, event);
        } else {
            return false;
        }
        if (event.pointerId == leadingFinger_) {
            position = event.position;
            // `Advance` may have grown `touches`, so the finger is looked up again instead of
            // using `touch`. The lead has to be given up before the button is refreshed, or it
            // would stay held.
            if (!LiveTouch(event.pointerId)) leadingFinger_ = kMousePointerId;
            RefreshButton(PointerButton::Left);
        }
        return true;
    }

    // Adds up the movement of a frame: from x = 10 to 15 and on to 18 gives a delta of 8. A finger
    // that began in this frame stays `Began` however it moves, and its end becomes a second entry,
    // so that both are seen.
    void Advance(Touch& touch, const PointerInput& event) {
        Touch next = touch;
        next.delta += event.position - touch.position;
        next.position = event.position;
        const bool justBegan = touch.phase == TouchPhase::Began;
        if (event.kind == PointerKind::Move) {
            if (!justBegan) next.phase = TouchPhase::Moved;
        } else {
            next.phase = event.kind == PointerKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (justBegan) return touches.push_back(next);
        }
        touch = next;
    }

    /// A finger's last entry tells whether it is still down.
    Touch* LiveTouch(int32_t fingerId) {
        // Searched from the back, since a finger can have several entries in a frame. The pointer
        // holds only until `touches` is next changed.
        const auto last = std::ranges::find(touches.rbegin(), touches.rend(), fingerId, &Touch::fingerId);
        return last == touches.rend() || IsOver(*last) ? nullptr : &*last;
    }

    bool AnyFingerDown() {
        return std::ranges::any_of(touches, [&](const Touch& touch) { return LiveTouch(touch.fingerId); });
    }

    // Left is held while either the mouse or the leading finger holds it, so letting go of one
    // while the other stays down is no release.
    void RefreshButton(PointerButton button) {
        const bool byFinger = button == PointerButton::Left && leadingFinger_ != kMousePointerId;
        buttons.Set(button, byFinger || mouseButtons_.IsHeld(button));
    }

    void Apply(const WheelInput& event) {
        // Two events of one notch each read as 2 from `wheel()`, while listeners get them singly.
        wheel += event.notches;
        onEvent.InvokeGuarded(event);
    }

    void Apply(const TextInput& event) {
        // Listeners hear that the composition is empty before they get the text; without a
        // composition they hear only the text.
        Apply(CompositionInput{});
        onEvent.InvokeGuarded(event);
    }

    void Apply(const CompositionInput& event) {
        if (composition == event.text) return;
        composition = event.text;
        onEvent.InvokeGuarded(event);
    }

    void Apply(FocusChange change) {
        focused = change.focused;
        if (focused) return;
        // Runs through every possible value and lets `Apply` drop the keys that are not held, so
        // listeners get a release for each key that is.
        for (size_t key = 0; key < keys.held.size(); ++key) Apply(KeyInput{static_cast<Key>(key), false, {}});
        for (PointerButton button : kButtons) Apply(PointerInput{PointerKind::Cancel, kMousePointerId, button, {}});
        // Goes by index because a cancel can append an entry while the loop runs. Such an entry is
        // already over, so its own cancel is dropped.
        for (size_t index = 0; index < touches.size(); ++index) {
            Apply(PointerInput{PointerKind::Cancel, touches[index].fingerId, PointerButton::Left, {}});
        }
        Apply(CompositionInput{});
    }

    void Apply(const ScreenKeyboardChange& change) { screenKeyboard = change; }

    std::vector<Injected> pending_, applying_;
    // The mouse's own buttons and position, which fingers leave alone; `buttons` and `position`
    // are the merged view.
    Switches<PointerButton> mouseButtons_;
    Vector2 mousePosition_;
    // The mouse's id here means that no finger leads.
    int32_t leadingFinger_ = kMousePointerId;
};

InputState& State() { return InputState::Get(); }

void InjectMouse(PointerKind kind, PointerButton button, Vector2 position = {}) {
    State().Inject(PointerInput{kind, kMousePointerId, button, position});
}

void InjectTouch(PointerKind kind, int32_t fingerId, Vector2 position = {}) {
    // An id of -1 would be taken for the mouse.
    if (fingerId < 0) throw ArgumentError(fmt::format("A finger id cannot be negative: {}", fingerId));
    State().Inject(PointerInput{kind, fingerId, PointerButton::Left, position});
}

}  // namespace

namespace Input {

bool IsHeld(Key key) { return State().keys.IsHeld(key); }
bool WentDown(Key key) { return State().keys.WentDown(key); }
bool WentUp(Key key) { return State().keys.WentUp(key); }
bool anyWentDown() { return State().keys.wentDown.any() || State().buttons.wentDown.any(); }
KeyModifiers modifiers() { return State().modifiers(); }

bool IsHeld(PointerButton button) { return State().buttons.IsHeld(button); }
bool WentDown(PointerButton button) { return State().buttons.WentDown(button); }
bool WentUp(PointerButton button) { return State().buttons.WentUp(button); }
Vector2 mousePosition() { return State().position; }
Vector2 wheel() { return State().wheel; }
// Looks straight into the state, so copy it to keep it beyond the next input step.
std::span<const Touch> touches() { return State().touches; }

const std::string& composition() { return State().composition; }
bool hasFocus() { return State().focused; }
bool screenKeyboardVisible() { return State().screenKeyboard.visible; }
Rect screenKeyboardArea() { return State().screenKeyboard.area; }

Event<const InputEvent&>& onEvent() { return State().onEvent; }
Event<>& onEventsDone() { return State().onEventsDone; }

}  // namespace Input

namespace InjectInput {

void KeyDown(Key key) { State().Inject(KeyInput{key, true, {}}); }
void KeyUp(Key key) { State().Inject(KeyInput{key, false, {}}); }

void MouseMove(Vector2 position) { InjectMouse(PointerKind::Move, PointerButton::Left, position); }
void MouseDown(PointerButton button) { InjectMouse(PointerKind::Down, button); }
void MouseUp(PointerButton button) { InjectMouse(PointerKind::Up, button); }
void Wheel(Vector2 notches) { State().Inject(WheelInput{notches}); }

void TouchDown(int32_t fingerId, Vector2 position) { InjectTouch(PointerKind::Down, fingerId, position); }
void TouchMove(int32_t fingerId, Vector2 position) { InjectTouch(PointerKind::Move, fingerId, position); }
void TouchUp(int32_t fingerId, Vector2 position) { InjectTouch(PointerKind::Up, fingerId, position); }
void TouchCancel(int32_t fingerId) { InjectTouch(PointerKind::Cancel, fingerId); }

// The event owns its string, so the caller's buffer need not last until the next step.
void Text(std::string_view text) { State().Inject(TextInput{RepairUtf8(text)}); }
void Composition(std::string_view text) { State().Inject(CompositionInput{RepairUtf8(text)}); }

void Focus(bool focused) { State().Inject(FocusChange{focused}); }
// A hidden keyboard gets an empty area, whatever was passed.
void ScreenKeyboard(bool visible, Rect area) { State().Inject(ScreenKeyboardChange{visible, visible ? area : Rect()}); }

}  // namespace InjectInput
}  // namespace platform
