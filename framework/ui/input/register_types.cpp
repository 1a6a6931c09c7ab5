// Clickables, pressables and drag and drop, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/input/clickables.h"
#include "framework/ui/input/drag_and_drop.h"
#include "platform/reflect/registration.h"

namespace keln {

// A struct because the drag classes name it as their friend, which lets it take pointers to
// private members such as `_layer`. Renaming it means changing those friend declarations too.
struct UiInputRegistration {
    static void Drag(Module& module) {
        // The script names are separate strings: renaming an enumerator in C++ leaves them as they
        // are, and a new enumerator has to be added here by hand.
        RegisterEnum<DragStatus>(module, "keln.ui.DragStatus",
                                 {{"Start", DragStatus::Start},
                                  {"Dragging", DragStatus::Dragging},
                                  {"Success", DragStatus::Success},
                                  {"Fail", DragStatus::Fail}});
        RegisterEnum<DropStatus>(
            module, "keln.ui.DropStatus",
            {{"DropEnter", DropStatus::DropEnter}, {"DropOut", DropStatus::DropOut}, {"Dropped", DropStatus::Dropped}});
        // The one registration here with a constructor. A record made through it starts with
        // status Start, no draggees and no current target, like the one a source makes.
        RegisterClass<DragData>(module, "keln.ui.DragData")
            .Constructor<>()
            .Field("draggees", &DragData::draggees)
            .Field("draggee", &DragData::draggee)
            .Field("status", &DragData::status)
            .Field("data", &DragData::data)
            .Field("item", &DragData::item)
            .Field("currentDropper", &DragData::currentDropper);

        // The class never assigns `_layer` itself, so the value comes in through this private
        // field. While it is none, sources bound to the system refuse to begin a drag.
        RegisterClass<DragSystem_Dll, UiBehaviour>(module, "keln.ui.DragSystem_Dll")
            .Field("_layer", &DragSystem_Dll::_layer, kPrivate)
            .Field("_eventSystem", &DragSystem_Dll::_eventSystem, kPrivate)
            .Property("layer", &DragSystem_Dll::layer)
            .Property("eventHandler", &DragSystem_Dll::eventHandler)
            .Method("AddDrop", &DragSystem_Dll::AddDrop)
            .Method("RemoveDrop", &DragSystem_Dll::RemoveDrop)
            .Method("ProcessDrag", &DragSystem_Dll::ProcessDrag)
            .Method("HandleDragEnd", &DragSystem_Dll::HandleDragEnd)
            .StaticProperty("instacne", &DragSystem_Dll::instacne);

        // The pointer handlers are not registered here, and IDragHandler is not among the listed
        // bases.
        RegisterClass<Draggable_Dll, UiBehaviour, IUIElement, IUIDragable, IValueField<bool>>(module,
                                                                                              "keln.ui.Draggable_Dll")
            .Field("graphic", &Draggable_Dll::graphic)
            .Field("dragScale", &Draggable_Dll::dragScale)
            .Field("dragable", &Draggable_Dll::dragable)
            .Field("invalidColor", &Draggable_Dll::invalidColor)
            .Field("valideColor", &Draggable_Dll::valideColor);

        // `data` is whatever script code puts there, and is marked transient, unlike the fields of
        // the source above.
        RegisterClass<Dropable_Dll, UiBehaviour, IUIDropable, IUIElement>(module, "keln.ui.Dropable_Dll")
            .Field("data", &Dropable_Dll::data, kTransient)
            .Method("SetWorker", &Dropable_Dll::SetWorker)
            .Method("CanDropTo", &Dropable_Dll::CanDropTo)
            .Method("ProcessDrag", &Dropable_Dll::ProcessDrag);
    }
};

namespace {

void RegisterClickables(Module& module) {
    RegisterClass<PClickable_Dll, Selectable, IUIClickable, IUIElement>(module, "keln.ui.PClickable_Dll")
        .Field("sound", &PClickable_Dll::sound)
        .Method("OnSubmit", &PClickable_Dll::OnSubmit);
    // Registered after the class it names as its base. It adds no members of its own, so none are
    // listed.
    RegisterClass<PClickable_Dll::Runtime, PClickable_Dll>(module, "keln.ui.PClickable_Dll.Runtime");
    RegisterClass<PPressable_Dll, Selectable, IUIPressable>(module, "keln.ui.PPressable_Dll");
    RegisterClass<PPressable_Dll::Runtime, PPressable_Dll>(module, "keln.ui.PPressable_Dll.Runtime");
    RegisterClass<PTouchableRect_Dll, Graphic>(module, "keln.ui.PTouchableRect_Dll");
}

}  // namespace

// The two groups do not refer to each other's types, so either may come first.
void RegisterUiInputTypes(Module& module) {
    RegisterClickables(module);
    UiInputRegistration::Drag(module);
}

}  // namespace keln
