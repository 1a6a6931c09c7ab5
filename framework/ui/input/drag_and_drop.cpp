/*
 * Carries a widget through a drag and tells drop targets about it. The source makes one shared
 * record, moves its widget into the system's layer and, on each move, has the system look for an
 * accepting target under the pointer; the end of the drag looks once more. Stopping or disabling
 * the source puts the widget back and fails the record. Listeners and predicates are script code
 * that may destroy objects or stop the drag, so Refs are copied and the record is compared again
 * after such calls.
 */
#include "framework/ui/input/drag_and_drop.h"

#include <algorithm>

#include "framework/foundation/containers/list_pool.h"
#include "platform/canvas/screen_space.h"

namespace keln {
namespace {

// The static sits inside a function, so it is built at first use and cannot be reached before it
// exists.
Ref<DragSystem_Dll>& CurrentSystem() {
    static Ref<DragSystem_Dll> system;
    return system;
}

}  // namespace

Ref<DragSystem_Dll> DragSystem_Dll::instacne() { return CurrentSystem(); }

void DragSystem_Dll::OnEnable() {
    UiBehaviour::OnEnable();
    // A system enabled later takes over for new lookups, while sources that are already bound keep
    // the one in their `_system`.
    CurrentSystem() = this;
    if (!_eventSystem) _eventSystem = GetComponent<EventSystem>();
    if (!_eventSystem) _eventSystem = GetComponentInParent<EventSystem>(Inactive::Include);
}

void DragSystem_Dll::AddDrop(Ref<IUIDropable> target) {
    if (target && std::ranges::find(_droplist, target) == _droplist.end()) _droplist.push_back(target);
}

void DragSystem_Dll::RemoveDrop(Ref<IUIDropable> target) { std::erase(_droplist, target); }

void DragSystem_Dll::ProcessDrag(const PointerEvent& pointer, Ref<Draggable_Dll> source,
                                 std::shared_ptr<DragData> data) {
    if (!source || !data) return;
    // Runs the predicate of the target under the pointer, so script code is asked again on each
    // move, even while the pointer stays over one target.
    const Ref<IUIDropable> target = TargetUnder(pointer, *source, data);
    // Tinted before the return below: on a first move over no target, none equals none and nothing
    // is sent, yet the source must still turn to its invalid colour.
    if (source->graphic) source->graphic->setColor(target ? source->valideColor : source->invalidColor);
    if (target == data->currentDropper) return;
    // Either call may run script code that destroys the other target: a destroyed one hears nothing.
    const Ref<IUIDropable> old = data->currentDropper;
    // Leaving comes before entering. Moving from A to B sends DropOut to A, then DropEnter to B,
    // and only afterwards does the record name B.
    if (old) old->ProcessDrag(data, DropStatus::DropOut);
    if (target) target->ProcessDrag(data, DropStatus::DropEnter);
    data->currentDropper = target;
}

void DragSystem_Dll::HandleDragEnd(const PointerEvent& pointer, Ref<Draggable_Dll> source,
                                   std::shared_ptr<DragData> data) {
    if (!source || !data) return;
    // Searched anew instead of reading `currentDropper`, so the outcome fits the release position
    // and what the predicate says now.
    const Ref<IUIDropable> target = TargetUnder(pointer, *source, data);
    // Written before the target is told, so that a Dropped listener already reads Success.
    data->status = target ? DragStatus::Success : DragStatus::Fail;
    if (target) target->ProcessDrag(data, DropStatus::Dropped);
}

Ref<IUIDropable> DragSystem_Dll::TargetUnder(const PointerEvent& pointer, const Draggable_Dll& source,
                                             const std::shared_ptr<DragData>& data) {
    if (!_eventSystem) return nullptr;
    Ref<SceneObject> candidate;
    {
        // Lives only in this inner block, so the list is given up before the predicate runs.
        RecycleListVO<RaycastHit> hits;
        _eventSystem->RaycastAll(pointer.position, hits.list());
        const Ref<SceneObject> own = source.sceneObject();
        for (const RaycastHit& hit : hits.list()) {
            // The dragged widget lies under the pointer itself and could hide the target. Only its
            // own object is skipped, not its children.
            if (hit.sceneObject && hit.sceneObject->activeSelf() && hit.sceneObject != own) {
                candidate = hit.sceneObject;
                break;
            }
        }
    }
    if (!candidate) return nullptr;
    // Targets are not taken off when they are destroyed, so the dead ones go here.
    std::erase_if(_droplist, [](const Ref<IUIDropable>& target) { return !target; });
    // The match is by exact object, and the first one registered decides: with two targets on one
    // object, a refusal by the first is final.
    const auto sitting = std::ranges::find_if(
        _droplist, [&](const Ref<IUIDropable>& target) { return target->sceneObject() == candidate; });
    if (sitting == _droplist.end()) return nullptr;
    // A copy: the predicate is script code, which may change the list.
    const Ref<IUIDropable> target = *sitting;
    return target->CanDropTo(data) ? target : nullptr;
}

void Draggable_Dll::OnStart() {
    UiBehaviour::OnStart();
    _transfrom = GetComponent<RectTransform>();
    _sourceColor = graphic ? graphic->color() : Color::kWhite;
}

void Draggable_Dll::OnBeginDrag(PointerEvent& event) {
    // A second begin would remember the drag layer as the place to go back to.
    if (!dragable || _dragData) return;
    // A destroyed system tests false, so the next drag binds to the current one and takes its
    // layer along with it.
    if (!_system) {
        _system = DragSystem_Dll::instacne();
        _dragCanvas = _system ? _system->layer() : nullptr;
    }
    if (!_system || !_dragCanvas) return;
    if (!_transfrom) _transfrom = GetComponent<RectTransform>();
    if (!_transfrom) return;

    _prevTransform = _transfrom->parent().As<RectTransform>();
    const Vector2 anchored = _transfrom->anchoredPosition();
    _prevPos = {anchored.x, anchored.y, 0};
    // The grab point inside the widget, taken before it is moved. OnDrag subtracts it: grabbed at
    // (30, 10) with the pointer at (200, 100) in the layer, the widget goes to (170, 90).
    _offset = ScreenToLocal(*_transfrom, event.position, event.pressCamera).value_or(Vector2::kZero);

    const auto data = std::make_shared<DragData>();
    _dragData = data;
    data->status = DragStatus::Start;
    // A listener may destroy the widget or call StopDrag, which empties `_dragData`; moving it
    // into the layer after that would strand it there. Raise is tested first because a destroyed
    // widget has no `_dragData` to read.
    if (!Raise(data) || _dragData != data) return;
    data->status = DragStatus::Dragging;
    if (!_dragCanvas) return;
    _transfrom->SetParent(_dragCanvas, Keep::Local);
    _transfrom->setLocalScale(Vector3(dragScale, dragScale, dragScale));
}

void Draggable_Dll::OnDrag(PointerEvent& event) {
    // Without a drag in progress there is nothing to move: it has been stopped, or never began.
    if (!dragable || !_dragData || !_system || !_dragCanvas || !_transfrom) return;
    const std::optional<Vector2> point = ScreenToLocal(*_dragCanvas, event.position, event.pressCamera);
    if (!point) return;
    _transfrom->setAnchoredPosition(*point - _offset);
    _system->ProcessDrag(event, this, _dragData);
}

void Draggable_Dll::OnEndDrag(PointerEvent& event) {
    if (!dragable || !_system) return;
    // Put back before the drop is resolved, so the target's listeners find the widget under its
    // old parent.
    Restore();
    const std::shared_ptr<DragData> data = _dragData;
    if (!data) return;
    const Ref<Draggable_Dll> self(this);
    _system->HandleDragEnd(event, self, data);
    // The target's listeners may have destroyed this, or stopped the drag themselves.
    if (!self || _dragData != data) return;
    // Emptied before the event, so a listener that calls StopDrag cannot turn a finished drag into
    // a failed one.
    _dragData = nullptr;
    Raise(data);
}

void Draggable_Dll::StopDrag() {
    Restore();
    // Taken out before the event, so a nested call finds no drag and the failure is raised once.
    const std::shared_ptr<DragData> data = std::exchange(_dragData, nullptr);
    if (!data) return;
    data->status = DragStatus::Fail;
    Raise(data);
}

bool Draggable_Dll::Raise(const std::shared_ptr<DragData>& data) {
    const Ref<Draggable_Dll> self(this);
    _event.Invoke(name(), data);
    return static_cast<bool>(self);
}

void Draggable_Dll::Restore() {
    // Taking the parent out makes a second call do nothing, as when StopDrag follows OnEndDrag. A
    // parent destroyed during the drag also ends here.
    const Ref<RectTransform> parent = std::exchange(_prevTransform, nullptr);
    if (!parent || !_transfrom) return;
    _transfrom->SetParent(parent, Keep::Local);
    _transfrom->setAnchoredPosition({_prevPos.x, _prevPos.y});
    if (graphic) graphic->setColor(_sourceColor);
    _transfrom->setLocalScale(Vector3::kOne);
}

void Draggable_Dll::OnDisable() {
    StopDrag();
    UiBehaviour::OnDisable();
}

void Draggable_Dll::OnDestroy() {
    _event.RemoveAllListeners();
    UiBehaviour::OnDestroy();
}

void Dropable_Dll::SetWorker(Ref<DragSystem_Dll> system, Predicate predicate) {
    if (system == _system) return;
    // Leaves the old system before joining the new one, so the target is listed with one at a
    // time. A null `system` just takes it off.
    if (_system) _system->RemoveDrop(this);
    _system = system;
    if (_system) _system->AddDrop(this);
    _predict = std::move(predicate);
}

bool Dropable_Dll::CanDropTo(const std::shared_ptr<DragData>& drag) {
    if (!_system || !_predict) return false;
    return _predict(drag);
}

void Dropable_Dll::ProcessDrag(const std::shared_ptr<DragData>& drag, DropStatus status) {
    _events.Invoke(name(), drag, status);
}

void Dropable_Dll::OnDestroy() {
    _events.RemoveAllListeners();
    if (_system) _system->RemoveDrop(this);
    UiBehaviour::OnDestroy();
}

}  // namespace keln
