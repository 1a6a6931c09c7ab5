#pragma once

#include "framework/foundation/value_field.h"
#include "framework/ui/input/drag_data.h"
#include "platform/canvas/graphic.h"
#include "platform/input/event_system.h"

namespace keln {

class Draggable_Dll;

/// The coordinator of drags: the layer that dragged widgets move into, the drop targets, and the search for the one
/// under the pointer. The most recently enabled one is `instacne`, which sources bind to at their first drag. Scenes
/// place the start-up module's subclass. Main thread only.
class DragSystem_Dll : public UiBehaviour {
public:
    /// None until one is enabled, and once that one is destroyed.
    static Ref<DragSystem_Dll> instacne();

    Ref<RectTransform> layer() const { return _layer; }
    /// For script code; nothing here raises it.
    SimpleEvent<DragStatus>& eventHandler() { return _events; }

    /// Nothing when it is there already. A destroyed target is dropped at the next search.
    void AddDrop(Ref<IUIDropable> target);
    void RemoveDrop(Ref<IUIDropable> target);

    /// Tints the source by whether a target accepts, and tells the targets that the pointer leaves and enters.
    void ProcessDrag(const PointerEvent& pointer, Ref<Draggable_Dll> source, std::shared_ptr<DragData> data);
    /// Success, and Dropped for the accepting target under the pointer; else Fail. No target hears DropOut.
    void HandleDragEnd(const PointerEvent& pointer, Ref<Draggable_Dll> source, std::shared_ptr<DragData> data);

protected:
    DragSystem_Dll() = default;
    void OnEnable() override;

private:
    friend struct UiInputRegistration;

    /// The accepting target under the pointer, or none.
    Ref<IUIDropable> TargetUnder(const PointerEvent& pointer, const Draggable_Dll& source,
                                 const std::shared_ptr<DragData>& data);

    Ref<RectTransform> _layer;
    /// For the raycasts; with none, it finds one on its object or above when enabled, and without any there is never
    /// a target.
    Ref<EventSystem> _eventSystem;
    SimpleEvent<DragStatus> _events;
    /// In the order of registration, which is the order of the search.
    std::vector<Ref<IUIDropable>> _droplist;
};

/// A widget that the player can drag into the drag system's layer and drop on a target. It fires with its name and
/// the drag when the drag starts and when it ends, successful or not. `dragable` is off until a template or
/// `SetValue` turns it on. Main thread only.
class Draggable_Dll : public UiBehaviour,
                      public IDragHandler,
                      public IUIElement,
                      public IUIDragable,
                      public IValueField<bool> {
public:
    /// Tinted while dragged; may be none.
    Ref<Graphic> graphic;
    float dragScale = 1.5f;
    bool dragable = false;
    /// While no target accepts, and while one does.
    Color invalidColor{1, 0, 0, 1};
    Color valideColor{1, 1, 1, 1};

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    /// Puts the widget back and ends the drag as failed; nothing without one.
    void StopDrag() override;

    void SetValue(bool value) override { dragable = value; }
    bool GetValue() const override { return dragable; }

    void AddListener(const Listener& action) override { _event.AddListener(action); }
    void RemoveListener(const Listener& action) override { _event.RemoveListener(action); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(_event, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(_event, function); }
    void RemoveAllListeners() override { _event.RemoveAllListeners(); }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

protected:
    Draggable_Dll() = default;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct UiInputRegistration;

    /// Back under the parent it was taken from, where it was, in its own colour and size.
    void Restore();
    /// Raises the event unless the drag has been replaced meanwhile; false when the widget is gone afterwards.
    bool Raise(const std::shared_ptr<DragData>& data);

    Ref<RectTransform> _prevTransform;
    Ref<RectTransform> _transfrom;
    Vector3 _prevPos;
    SimpleEvent<std::string, std::shared_ptr<DragData>> _event;
    Ref<RectTransform> _dragCanvas;
    Vector2 _offset;
    Ref<DragSystem_Dll> _system;
    std::shared_ptr<DragData> _dragData;
    Color _sourceColor = Color::kWhite;
};

/// A place that a drag can be dropped on. It joins a drag system with `SetWorker`, whose predicate decides which drags
/// it accepts, and fires with its name, the drag and what happened. Main thread only.
class Dropable_Dll : public UiBehaviour, public IUIDropable, public IUIElement {
public:
    /// For script code.
    Value data;

    Ref<SceneObject> sceneObject() const override { return UiBehaviour::sceneObject(); }
    /// Nothing when `system` is the one it has, the predicate included.
    void SetWorker(Ref<DragSystem_Dll> system, Predicate predicate) override;
    /// False without a live system or a predicate.
    bool CanDropTo(const std::shared_ptr<DragData>& data) override;
    void ProcessDrag(const std::shared_ptr<DragData>& data, DropStatus status) override;

    void AddListener(const Listener& action) override { _events.AddListener(action); }
    void RemoveListener(const Listener& action) override { _events.RemoveListener(action); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(_events, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(_events, function); }
    void RemoveAllListeners() override { _events.RemoveAllListeners(); }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

protected:
    Dropable_Dll() = default;
    void OnDestroy() override;

private:
    friend struct UiInputRegistration;

    SimpleEvent<std::string, std::shared_ptr<DragData>, DropStatus> _events;
    Ref<DragSystem_Dll> _system;
    Predicate _predict;
};

}  // namespace keln
