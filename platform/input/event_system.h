#pragma once

#include <array>
#include <list>
#include <vector>

#include "platform/input/event_handlers.h"

namespace platform {

/// Turns input into events for the objects of the canvases, at the input step of the frame, and keeps the selected
/// object. A scene needs one for its controls to work. Main thread only.
class EventSystem final : public Behaviour {
public:
    /// Of the enabled ones, that which was enabled first; the others lie idle. None when there is none.
    static Ref<EventSystem> current();

    /// It gets the keyboard. A left press anywhere else clears it.
    Ref<SceneObject> selected() const { return selected_; }
    void setSelected(Ref<SceneObject> object);

    /// Replaces the contents of `hits` with every raycast target at a screen position, frontmost first.
    void RaycastAll(Vector2 position, std::vector<RaycastHit>& hits) const;

    /// In pixels: how far a press may wander before it is a drag.
    float dragThreshold = 10;

private:
    /// From a button's going down to its end.
    struct Press {
        PointerEvent event;
        bool held = false;
    };

    /// The mouse, once it has been used, or a finger for as long as it is down.
    struct Pointer {
        int32_t id = kMousePointerId;
        Vector2 position;
        Vector2 delta;
        RaycastHit hit;
        /// The object that it is over and that one's ancestors, nearest first.
        std::vector<Ref<SceneObject>> hovered;
        /// By button.
        std::array<Press, 3> presses;
    };

    struct LastPress {
        double time = 0;
        Vector2 position;
        Ref<SceneObject> target;
        PointerButton button = PointerButton::Left;
        int32_t count = 0;
    };

    void OnEnable() override;
    void OnDisable() override;

    void HandleInput(const InputEvent& input);
    void FinishInput();
    /// Runs `work` if this is the current event system. Handlers may disable it meanwhile.
    template <class Work>
    void Dispatch(Work work);
    void ReleaseEverything();

    void HandleKeyboard(const InputEvent& input);
    void HandleWheel(Vector2 notches);
    void HandlePointer(const PointerInput& input);

    /// A new one starts at `position`.
    Pointer& PointerOf(int32_t id, Vector2 position);
    void MoveTo(Pointer& pointer, Vector2 position);
    void Hover(Pointer& pointer, const RaycastHit& hit);
    /// The event of one of its buttons, brought up to where the pointer is.
    static PointerEvent& EventOf(Pointer& pointer, PointerButton button);

    void BeginPress(Pointer& pointer, PointerButton button);
    int32_t CountClicks(const PointerEvent& event);
    void ContinuePress(PointerEvent& event);
    Ref<SceneObject> ChooseDragTarget(const PointerEvent& event) const;
    bool IsBeingDragged(Ref<SceneObject> object) const;
    void EndPress(Pointer& pointer, PointerButton button, bool canceled);

    Ref<SceneObject> selected_;
    std::list<Pointer> pointers_;
    LastPress lastPress_;
    bool dispatching_ = false;
};

}  // namespace platform
