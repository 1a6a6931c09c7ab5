/*
 * Describes the input types to the reflection module under the names by which scripts know them.
 * `RegisterInputTypes` runs four steps on the same module: keys, pointer types, the `Input` and
 * `InjectInput` functions, and the events with the components that send them. The names are plain
 * strings, so renaming something in C++ leaves its script name as it was.
 */
#include "platform/register_types.h"

#include "platform/graphics/camera.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "platform/input/text_entry.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

// Built from the table behind `AllKeys`, so a key added there reaches scripts without a change
// here. Each constant carries the enum's own number, such as 40 for Return.
void RegisterKeys(Module& module) {
    std::vector<Type::EnumConstant> keys;
    for (const auto& [name, key] : AllKeys()) keys.push_back({name, static_cast<int64_t>(key)});
    TypeBuilder(module.Add(detail::MutableTypeOf<Key>(), "platform.Key")).Constants(std::move(keys), false);
}

// These enums have no such table: a new button or touch phase has to be added to its list by hand.
void RegisterPointers(Module& module) {
    RegisterEnum<PointerButton>(
        module, "platform.PointerButton",
        {{"Left", PointerButton::Left}, {"Right", PointerButton::Right}, {"Middle", PointerButton::Middle}});
    RegisterEnum<TouchPhase>(module, "platform.TouchPhase",
                             {{"Began", TouchPhase::Began},
                              {"Moved", TouchPhase::Moved},
                              {"Stationary", TouchPhase::Stationary},
                              {"Ended", TouchPhase::Ended},
                              {"Canceled", TouchPhase::Canceled}});
    RegisterClass<Touch>(module, "platform.Touch")
        .Field("fingerId", &Touch::fingerId)
        .Field("position", &Touch::position)
        .Field("delta", &Touch::delta)
        .Field("phase", &Touch::phase);
}

// The lambdas around `IsHeld`, `WentDown` and `WentUp` choose an overload by their parameter type,
// which the bare function name would leave open. The one for `touches` copies the span into a
// vector, so a script's list does not change with the next input step. Those for text turn the
// script's string into a view, which is enough because the queued event owns its text. `Focus` and
// `ScreenKeyboard` are not registered.
void RegisterState(Module& module) {
    // To a script both enums are numbers, so keys and buttons cannot share a name.
    RegisterStatic(module, "platform.Input")
        .StaticMethod("IsKeyHeld", [](Key key) { return Input::IsHeld(key); })
        .StaticMethod("KeyWentDown", [](Key key) { return Input::WentDown(key); })
        .StaticMethod("KeyWentUp", [](Key key) { return Input::WentUp(key); })
        .StaticMethod("IsButtonHeld", [](PointerButton button) { return Input::IsHeld(button); })
        .StaticMethod("ButtonWentDown", [](PointerButton button) { return Input::WentDown(button); })
        .StaticMethod("ButtonWentUp", [](PointerButton button) { return Input::WentUp(button); })
        .StaticProperty("anyWentDown", &Input::anyWentDown)
        .StaticProperty("mousePosition", &Input::mousePosition)
        .StaticProperty("wheel", &Input::wheel)
        .StaticProperty("touches", [] { return std::vector(Input::touches().begin(), Input::touches().end()); })
        .StaticProperty("composition", &Input::composition)
        .StaticProperty("hasFocus", &Input::hasFocus)
        .StaticProperty("screenKeyboardVisible", &Input::screenKeyboardVisible)
        .StaticProperty("screenKeyboardArea", &Input::screenKeyboardArea);
    // What a window feeds in, for game code that plays a screen the way a player would. It takes effect, as the
    // window's own input does, at the next frame's input step.
    RegisterStatic(module, "platform.InjectInput")
        .StaticMethod("KeyDown", &InjectInput::KeyDown)
        .StaticMethod("KeyUp", &InjectInput::KeyUp)
        .StaticMethod("MouseMove", &InjectInput::MouseMove)
        .StaticMethod("MouseDown", &InjectInput::MouseDown)
        .StaticMethod("MouseUp", &InjectInput::MouseUp)
        .StaticMethod("Wheel", &InjectInput::Wheel)
        .StaticMethod("TouchDown", &InjectInput::TouchDown)
        .StaticMethod("TouchMove", &InjectInput::TouchMove)
        .StaticMethod("TouchUp", &InjectInput::TouchUp)
        .StaticMethod("TouchCancel", &InjectInput::TouchCancel)
        .StaticMethod("Text", [](const std::string& text) { InjectInput::Text(text); })
        .StaticMethod("Composition", [](const std::string& text) { InjectInput::Composition(text); });
    RegisterEnum<KeyboardKind>(module, "platform.KeyboardKind",
                               {{"Default", KeyboardKind::Default}, {"AsciiCapable", KeyboardKind::AsciiCapable}});
}

// The field names match those of the structs, whose comments tell what each one means.
void RegisterEvents(Module& module) {
    RegisterClass<RaycastHit>(module, "platform.RaycastHit")
        .Field("sceneObject", &RaycastHit::sceneObject)
        .Field("camera", &RaycastHit::camera);
    // The constructor lets a script make an event of its own. It starts with the struct's
    // defaults, such as the mouse's id, the left button and a click count of 0, so a script sets
    // only what differs.
    RegisterClass<PointerEvent>(module, "platform.PointerEvent")
        .Constructor<>()
        .Field("pointerId", &PointerEvent::pointerId)
        .Field("button", &PointerEvent::button)
        .Field("position", &PointerEvent::position)
        .Field("delta", &PointerEvent::delta)
        .Field("wheel", &PointerEvent::wheel)
        .Field("hit", &PointerEvent::hit)
        .Field("pressPosition", &PointerEvent::pressPosition)
        .Field("pressCamera", &PointerEvent::pressCamera)
        .Field("rawPressTarget", &PointerEvent::rawPressTarget)
        .Field("pressTarget", &PointerEvent::pressTarget)
        .Field("dragTarget", &PointerEvent::dragTarget)
        .Field("eligibleForClick", &PointerEvent::eligibleForClick)
        .Field("clickCount", &PointerEvent::clickCount)
        .Field("canceled", &PointerEvent::canceled);
    RegisterClass<CanvasRaycaster, Behaviour>(module, "platform.CanvasRaycaster");
    // `selected` goes through `setSelected`, so an assignment from a script sends the deselect and
    // select events just as one from C++ does. `dragThreshold` is a plain field that is read at
    // each use, so a new value already counts for a press in progress that has not become a drag.
    RegisterClass<EventSystem, Behaviour>(module, "platform.EventSystem")
        .Field("dragThreshold", &EventSystem::dragThreshold)
        .Property("selected", &EventSystem::selected, &EventSystem::setSelected)
        .Method("RaycastAll",
                [](const EventSystem& events, Vector2 position) {
                    // Turns the output parameter into a return value: each call gives the script a
                    // list of its own, frontmost first.
                    std::vector<RaycastHit> hits;
                    events.RaycastAll(position, hits);
                    return hits;
                })
        .StaticProperty("current", &EventSystem::current);
}

}  // namespace

// Keys and pointer types go in before the functions and events whose signatures and fields use
// them.
void RegisterInputTypes(Module& module) {
    RegisterKeys(module);
    RegisterPointers(module);
    RegisterState(module);
    RegisterEvents(module);
}

}  // namespace platform
