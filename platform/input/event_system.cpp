/*
 * Turns the input events that `Input` raises into calls on scene object handlers. `HandleInput`
 * runs once for each event and `FinishInput` at the end of each input step, both through
 * `Dispatch`, which lets only the current system work. A pointer event finds or makes its
 * `Pointer`, casts a ray to update what it hovers over, and only then drags, begins or ends a
 * press. Each button's `PointerEvent` stays stored in the pointer from press to release, so the
 * later steps read what the earlier ones wrote.
 */
#include "platform/input/event_system.h"

#include "platform/core/scope_exit.h"
#include "platform/device/frame_time.h"
#include "platform/input/canvas_raycaster.h"

namespace platform {
namespace {

constexpr double kDoubleClickSeconds = 0.4;

// In the order of enabling, so the front one is current. A system that is disabled and enabled
// again goes to the back.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

std::vector<Ref<SceneObject>> WithAncestors(Ref<SceneObject> object) {
    std::vector<Ref<SceneObject>> chain;
    for (; object; object = ParentOf(object)) chain.push_back(object);
    return chain;
}

bool Holds(const std::vector<Ref<SceneObject>>& objects, Ref<SceneObject> object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

/// A control that takes the press but has no use for a click keeps that click from what lies around it.
Ref<SceneObject> PressTargetOf(const RaycastHit& hit) {
    return FindHandler<IPressHandler, IClickHandler>(hit.sceneObject);
}

// With several drag handlers on one object the highest enumerator wins, so `DragClaim` has to stay
// ordered from the weakest claim to the strongest.
DragClaim ClaimOf(Ref<SceneObject> object, const PointerEvent& event) {
    DragClaim claim = DragClaim::None;
    ForEachHandler<IDragHandler>(object,
                                 [&](IDragHandler& handler) { claim = std::max(claim, handler.ClaimDrag(event)); });
    return claim;
}

}  // namespace

Ref<EventSystem> EventSystem::current() { return EnabledSystems().empty() ? nullptr : EnabledSystems().front(); }

void EventSystem::setSelected(Ref<SceneObject> object) {
    if (selected_ == object) return;
    // `selected_` already holds the new object when `OnDeselect` runs, so a handler that asks for
    // the selection, or changes it, starts from the new state.
    SendEvent(std::exchange(selected_, object), &ISelectionHandler::OnDeselect);
    // That handler may have selected something else.
    if (selected_ == object) SendEvent(object, &ISelectionHandler::OnSelect);
}

void EventSystem::RaycastAll(Vector2 position, std::vector<RaycastHit>& hits) const {
    CanvasRaycaster::RaycastAll(position, hits);
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
    Input::onEvent().AddListener({this, &EventSystem::HandleInput});
    Input::onEventsDone().AddListener({this, &EventSystem::FinishInput});
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), Ref<EventSystem>(this));
    Input::onEvent().RemoveListener({this, &EventSystem::HandleInput});
    Input::onEventsDone().RemoveListener({this, &EventSystem::FinishInput});
    // During a dispatch the code further up the stack still holds references into `pointers_`, so
    // the release is left to the end of `Dispatch`.
    if (!dispatching_) ReleaseEverything();
}

template <class Work>
void EventSystem::Dispatch(Work work) {
    if (current() != this) return;
    {
        dispatching_ = true;
        // Clears the flag even if `work` throws.
        const ScopeExit done([this] { dispatching_ = false; });
        work();
    }
    if (current() != this) ReleaseEverything();
}

void EventSystem::ReleaseEverything() {
    // The list is emptied before any handler runs, so the loop walks a list that handlers cannot
    // reach through this system.
    for (Pointer& pointer : std::exchange(pointers_, {})) {
        // A press that is not held may carry the default button, Left. The left press comes first
        // in the array and has ended by then, so that call returns at once.
        for (Press& press : pointer.presses) EndPress(pointer, press.event.button, true);
        Hover(pointer, {});
    }
    setSelected(nullptr);
}

void EventSystem::HandleInput(const InputEvent& input) {
    Dispatch([&] {
        if (const auto* pointer = std::get_if<PointerInput>(&input)) return HandlePointer(*pointer);
        if (const auto* wheel = std::get_if<WheelInput>(&input)) return HandleWheel(wheel->notches);
        HandleKeyboard(input);
    });
}

/// Things also move under a pointer that stands still.
void EventSystem::FinishInput() {
    Dispatch([&] {
        // The unchanged position makes `delta` zero, but the ray is cast anew, so enter and exit
        // events still go out when an object slides under the pointer.
        for (Pointer& pointer : pointers_) MoveTo(pointer, pointer.position);
    });
}

void EventSystem::HandleKeyboard(const InputEvent& input) {
    // Kept in a local, because `OnKeyboardInput` may change the selection; the submit still goes
    // to the object that got the key.
    const Ref<SceneObject> target = selected_;
    SendEvent(target, &ISelectionHandler::OnKeyboardInput, input);

    const auto* key = std::get_if<KeyInput>(&input);
    if (!key || !key->down || key->repeat) return;
    if (key->key == Key::Return || key->key == Key::KeypadEnter) SendEvent(target, &ISubmitHandler::OnSubmit);
}

void EventSystem::HandleWheel(Vector2 notches) {
    Pointer& mouse = PointerOf(kMousePointerId, Input::mousePosition());
    // The stored hit may date from the last frame, and a new pointer has none yet.
    MoveTo(mouse, mouse.position);
    // A copy, so that the notches do not stay behind in the stored left press.
    PointerEvent event = EventOf(mouse, PointerButton::Left);
    event.wheel = notches;
    bool taken = false;
    for (Ref<SceneObject> object = mouse.hit.sceneObject; object && !taken; object = ParentOf(object)) {
        // Every wheel handler on this object is called, even after one has taken the event; only
        // the ancestors are then spared.
        ForEachHandler<IWheelHandler>(object, [&](IWheelHandler& handler) { taken |= handler.OnWheel(event); });
    }
}

void EventSystem::HandlePointer(const PointerInput& input) {
    using Kind = PointerInput::Kind;
    Pointer& pointer = PointerOf(input.pointerId, input.position);
    // Comes before the button is looked at, so a press or release acts on what lies under its own
    // position.
    MoveTo(pointer, input.position);
    if (pointer.delta != Vector2::kZero) {
        for (Press& press : pointer.presses) {
            if (press.held) ContinuePress(EventOf(pointer, press.event.button));
        }
    }
    if (input.kind == Kind::Move) return;
    if (input.kind == Kind::Down) return BeginPress(pointer, input.button);

    EndPress(pointer, input.button, input.kind == Kind::Cancel);
    if (pointer.id == kMousePointerId) return;
    // A lifted finger is nowhere, so what it hovered over gets its exit. The mouse stays and goes
    // on hovering.
    Hover(pointer, {});
    // Compares with the id in `input`, since `pointer` itself is the element being erased.
    pointers_.remove_if([&](const Pointer& other) { return other.id == input.pointerId; });
}

EventSystem::Pointer& EventSystem::PointerOf(int32_t id, Vector2 position) {
    const auto found = std::ranges::find(pointers_, id, &Pointer::id);
    if (found != pointers_.end()) return *found;
    // `pointers_` is a list, so adding a pointer leaves references to the others valid.
    Pointer& pointer = pointers_.emplace_back();
    pointer.id = id;
    pointer.position = position;
    return pointer;
}

void EventSystem::MoveTo(Pointer& pointer, Vector2 position) {
    pointer.delta = position - std::exchange(pointer.position, position);
    Hover(pointer, CanvasRaycaster::RaycastFront(position));
}

void EventSystem::Hover(Pointer& pointer, const RaycastHit& hit) {
    const bool same = pointer.hit.sceneObject == hit.sceneObject;
    // Stored even for the same object, whose camera may differ.
    pointer.hit = hit;
    if (same) return;
    const std::vector<Ref<SceneObject>> before = std::exchange(pointer.hovered, WithAncestors(hit.sceneObject));
    PointerEvent& event = EventOf(pointer, PointerButton::Left);
    // Only the difference between the two chains is told. Going from button A to button B in the
    // same panel P, the chains are A, P and B, P: A gets an exit, B an enter, and P nothing.
    for (Ref<SceneObject> object : before) {
        if (!Holds(pointer.hovered, object)) SendEvent(object, &IHoverHandler::OnPointerExit, event);
    }
    for (Ref<SceneObject> object : pointer.hovered) {
        if (!Holds(before, object)) SendEvent(object, &IHoverHandler::OnPointerEnter, event);
    }
}

// Only the pointer's part is refreshed; press position, targets and click state stay as
// `BeginPress` and `ContinuePress` left them. Changes made through the reference last until the
// press ends.
PointerEvent& EventSystem::EventOf(Pointer& pointer, PointerButton button) {
    PointerEvent& event = pointer.presses.at(static_cast<size_t>(button)).event;
    event.pointerId = pointer.id;
    event.button = button;
    event.position = pointer.position;
    event.delta = pointer.delta;
    event.hit = pointer.hit;
    return event;
}

void EventSystem::BeginPress(Pointer& pointer, PointerButton button) {
    const Ref<SceneObject> struck = pointer.hit.sceneObject;
    Press& press = pointer.presses.at(static_cast<size_t>(button));
    PointerEvent& event = EventOf(pointer, button);
    press.held = true;
    event.delta = {};
    event.pressPosition = pointer.position;
    event.pressCamera = pointer.hit.camera;
    event.rawPressTarget = struck;
    event.pressTarget = PressTargetOf(pointer.hit);
    event.eligibleForClick = true;
    // Needs the press target, button and position set above.
    event.clickCount = CountClicks(event);

    // Pressing a child of the selected object keeps the selection, because the search for a
    // handler goes upwards from the object struck.
    if (button == PointerButton::Left && FindHandler<ISelectionHandler>(struck) != selected_) setSelected(nullptr);
    for (Ref<SceneObject> object : WithAncestors(struck)) SendEvent(object, &IDragHandler::OnDragPossible, event);
    SendEvent(event.pressTarget, &IPressHandler::OnPointerDown, event);
}

int32_t EventSystem::CountClicks(const PointerEvent& event) {
    const bool follows = lastPress_.target == event.pressTarget && lastPress_.button == event.button &&
                         Time::unscaledTime() - lastPress_.time <= kDoubleClickSeconds &&
                         Distance(lastPress_.position, event.position) <= dragThreshold;
    lastPress_ = {Time::unscaledTime(), event.position, event.pressTarget, event.button,
                  follows ? lastPress_.count + 1 : 1};
    return lastPress_.count;
}

void EventSystem::ContinuePress(PointerEvent& event) {
    if (event.dragTarget.isNull()) {
        // Asked again at each movement until some object takes the drag; from then on the target
        // is fixed for this press.
        event.dragTarget = ChooseDragTarget(event);
        if (!event.dragTarget) return;
        event.eligibleForClick = false;
        if (event.pressTarget != event.dragTarget) {
            SendEvent(event.pressTarget, &IPressHandler::OnPointerUp, event);
            // It has had its `OnPointerUp`, so `EndPress` must not address it again.
            event.pressTarget = nullptr;
        }
        SendEvent(event.dragTarget, &IDragHandler::OnBeginDrag, event);
    }
    SendEvent(event.dragTarget, &IDragHandler::OnDrag, event);
}

// Walks up from the object struck. `AtOnce` wins at any distance, `PastThreshold` ends the walk
// even while the pointer is still too near, and the nearest `Fallback` gets the drag only if no
// ancestor makes a stronger claim. With a threshold of 10, a move by (6, 8) is just far enough.
Ref<SceneObject> EventSystem::ChooseDragTarget(const PointerEvent& event) const {
    const bool farEnough = Distance(event.position, event.pressPosition) >= dragThreshold;
    Ref<SceneObject> fallback;
    for (Ref<SceneObject> object = event.rawPressTarget; object; object = ParentOf(object)) {
        // An object that another press is dragging makes no claim, so two fingers cannot drag it
        // at once.
        const DragClaim claim = IsBeingDragged(object) ? DragClaim::None : ClaimOf(object, event);
        if (claim == DragClaim::AtOnce) return object;
        if (claim == DragClaim::PastThreshold) return farEnough ? object : nullptr;
        if (claim == DragClaim::Fallback && !fallback) fallback = object;
    }
    return farEnough ? fallback : nullptr;
}

// `object` must not be null, or it would match every press without a drag.
bool EventSystem::IsBeingDragged(Ref<SceneObject> object) const {
    for (const Pointer& pointer : pointers_) {
        for (const Press& press : pointer.presses) {
            if (press.event.dragTarget == object) return true;
        }
    }
    return false;
}

void EventSystem::EndPress(Pointer& pointer, PointerButton button, bool canceled) {
    Press& press = pointer.presses.at(static_cast<size_t>(button));
    if (!press.held) return;
    PointerEvent event = EventOf(pointer, button);
    // Reset before the handlers run, so ending the same press again from within one of them does
    // nothing.
    press = {};
    event.canceled = canceled;
    // Compares the handlers found, not the graphics hit: a press on a button's label and a release
    // on its icon still make a click.
    event.eligibleForClick &= !canceled && PressTargetOf(pointer.hit) == event.pressTarget;

    SendEvent(event.pressTarget, &IPressHandler::OnPointerUp, event);
    if (event.eligibleForClick) SendEvent(event.pressTarget, &IClickHandler::OnPointerClick, event);
    SendEvent(event.dragTarget, &IDragHandler::OnEndDrag, event);
}

}  // namespace platform
