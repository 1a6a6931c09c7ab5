#pragma once

#include <memory>
#include <string>

#include "framework/ui/core/ui_roles.h"

namespace keln {

/// The record of one drag, shared by the source, the target and script code. Defined with drag and drop.
class DragData;
/// The coordinator that finds the drop target under the pointer. Defined with drag and drop.
class DragSystem_Dll;
/// What happens to a drop target: DropEnter 0, DropOut 1, Dropped 2. Defined with drag and drop.
enum class DropStatus : int32_t;

/// A drag source: fires with its name and the drag at the start and the end of a drag.
class IUIDragable : public ILuaEventDispatcher<std::string, std::shared_ptr<DragData>> {
public:
    /// Ends the drag in progress as failed; nothing without one.
    virtual void StopDrag() = 0;
};

/// A drop target: fires with its name, the drag and what happened.
class IUIDropable : public ILuaEventDispatcher<std::string, std::shared_ptr<DragData>, DropStatus> {
public:
    using Predicate = Delegate<bool(std::shared_ptr<DragData>)>;

    virtual Ref<SceneObject> sceneObject() const = 0;
    /// Registers with `system`, and takes `predicate` as the test of what it accepts.
    virtual void SetWorker(Ref<DragSystem_Dll> system, Predicate predicate) = 0;
    virtual bool CanDropTo(const std::shared_ptr<DragData>& data) = 0;
    virtual void ProcessDrag(const std::shared_ptr<DragData>& data, DropStatus status) = 0;
};

}  // namespace keln
