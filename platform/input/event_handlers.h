#pragma once

#include "platform/canvas/component_walk.h"
#include "platform/input/pointer_event.h"

// A behaviour gets events by implementing these, and only while it is active and enabled. Main thread only.
// An event goes to the nearest object at or above the one that was hit that has a handler for it.

namespace platform {

/// Unlike the others, sent to the object that was hit and to all its ancestors.
class IHoverHandler {
public:
    virtual void OnPointerEnter(PointerEvent& event) = 0;
    virtual void OnPointerExit(PointerEvent& event) = 0;

protected:
    ~IHoverHandler() = default;
};

class IPressHandler {
public:
    virtual void OnPointerDown(PointerEvent& event) = 0;
    /// Wherever the pointer is by now; also when another object takes the press over as a drag.
    virtual void OnPointerUp(PointerEvent& event) = 0;

protected:
    ~IPressHandler() = default;
};

class IClickHandler {
public:
    /// A press and a release on it, with no drag between.
    virtual void OnPointerClick(PointerEvent& event) = 0;

protected:
    ~IClickHandler() = default;
};

/// How much a handler wants a press that has begun to move.
enum class DragClaim {
    None,
    /// Only if nothing further up wants it more.
    Fallback,
    /// Once it has moved further than a trembling finger does.
    PastThreshold,
    AtOnce,
};

/// One object is dragged by one pointer at a time.
class IDragHandler {
public:
    /// A press has landed on it or below it, whoever handles that press.
    virtual void OnDragPossible(PointerEvent&) {}
    virtual DragClaim ClaimDrag(const PointerEvent&) const { return DragClaim::PastThreshold; }

    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent&) {}

protected:
    ~IDragHandler() = default;
};

class IWheelHandler {
public:
    /// False passes the event further up.
    virtual bool OnWheel(PointerEvent& event) = 0;

protected:
    ~IWheelHandler() = default;
};

/// For the event system's selected object.
class ISelectionHandler {
public:
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Keys, typed text and composition, in the order in which they came.
    virtual void OnKeyboardInput(const InputEvent&) {}

protected:
    ~ISelectionHandler() = default;
};

/// Return was pressed while its object was selected.
class ISubmitHandler {
public:
    virtual void OnSubmit() = 0;

protected:
    ~ISubmitHandler() = default;
};

/// None for a root, and for an object that a handler has destroyed meanwhile.
inline Ref<SceneObject> ParentOf(Ref<SceneObject> object) { return object ? object->parent() : nullptr; }

/// The nearest object at or above `start` with a running handler of any of these kinds, or none.
template <class... Handlers>
Ref<SceneObject> FindHandler(Ref<SceneObject> start) {
    for (Ref<SceneObject> object = start; object; object = ParentOf(object)) {
        if (object->activeInHierarchy() && (FindEnabled<Handlers>(*object) || ...)) return object;
    }
    return nullptr;
}

/// Calls `visit` with each running handler on `target` itself. An exception is logged, and the others still run.
template <class Handler, class Visitor>
void ForEachHandler(Ref<SceneObject> target, Visitor visit) {
    if (!target) return;
    ForEachEnabled<Handler>(*target, [&](Handler& handler) {
        if (target && target->activeInHierarchy()) Log::Guard(target, [&] { visit(handler); });
    });
}

/// Sends an event to the handlers on `target` itself, as the event system would; none is ignored.
///
///     SendEvent(skillButton, &IPressHandler::OnPointerDown, event);
template <class Handler, class... Parameters, class... Arguments>
void SendEvent(Ref<SceneObject> target, void (Handler::*notification)(Parameters...), Arguments&&... arguments) {
    ForEachHandler<Handler>(target, [&](Handler& handler) { (handler.*notification)(arguments...); });
}

}  // namespace platform
