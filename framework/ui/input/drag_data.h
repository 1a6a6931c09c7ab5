#pragma once

#include <vector>

#include "framework/ui/core/drag_roles.h"
#include "platform/reflect/value.h"

namespace keln {

/// Where a drag stands: Start 0, Dragging 1, Success 2, Fail 3.
enum class DragStatus : int32_t { Start = 0, Dragging = 1, Success = 2, Fail = 3 };
enum class DropStatus : int32_t { DropEnter = 0, DropOut = 1, Dropped = 2 };

/// The record of one drag, made by its source when the drag begins and shared with the drop targets and script code,
/// which may keep it after the drag. The framework writes `status` and `currentDropper`; the other fields are script
/// code's, usually filled in when the source reports Start. Main thread only.
class DragData {
public:
    std::vector<Ref<IUIDragable>> draggees;
    Ref<IUIDragable> draggee;
    DragStatus status = DragStatus::Start;
    /// Anything script code likes, a table included.
    Value data;
    Value item;
    /// The accepting drop target that the pointer is over; none once that is destroyed.
    Ref<IUIDropable> currentDropper;
};

}  // namespace keln
