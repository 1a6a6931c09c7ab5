/*
 * Describes the interactive controls, and the enums and value types that they use, to a reflection
 * module. `RegisterControlsTypes` is the entry point and runs one helper for each family of
 * controls. A `Property` goes through a getter and, if it can be written, a setter; a `Field` is a
 * pointer to the data member itself, so writing it runs no code of the control. The order of
 * members matters wherever one stored value depends on another.
 */
#include "platform/register_types.h"

#include "platform/controls/button.h"
#include "platform/controls/input_field.h"
#include "platform/controls/scroll_view.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/graphics/sprite.h"
#include "platform/reflect/registration.h"
#include "platform/text/text.h"

namespace platform {
namespace {

// Registers what the other controls build on. The enums and the two tables come before
// `Selectable`, whose properties use them.
void RegisterSelectable(Module& module) {
    using enum ControlState;
    // The strings stand apart from the enumerators: renaming one in C++ leaves the registered name
    // unchanged, and a new one has to be added here by hand.
    RegisterEnum<ControlState>(
        module, "platform.ControlState",
        {{"Normal", Normal}, {"Highlighted", Highlighted}, {"Pressed", Pressed}, {"Disabled", Disabled}});
    RegisterEnum<Transition>(
        module, "platform.Transition",
        {{"None", Transition::None}, {"Tint", Transition::Tint}, {"SpriteSwap", Transition::SpriteSwap}});
    // A plain value with a constructor that takes nothing, so that a whole table can be made and
    // then handed to `tints`.
    RegisterClass<StateTints>(module, "platform.StateTints")
        .Constructor<>()
        .Field("normal", &StateTints::normal)
        .Field("highlighted", &StateTints::highlighted)
        .Field("pressed", &StateTints::pressed)
        .Field("disabled", &StateTints::disabled)
        .Field("fadeSeconds", &StateTints::fadeSeconds);
    // There is no sprite for the normal state: `ForState` gets a null one from its caller for
    // that, which takes the override off the image.
    RegisterClass<StateSprites>(module, "platform.StateSprites")
        .Constructor<>()
        .Field("highlighted", &StateSprites::highlighted)
        .Field("pressed", &StateSprites::pressed)
        .Field("disabled", &StateSprites::disabled);
    // `state` and `isSelected` have no setter, since they follow from the pointer, from
    // `interactable` and from the event system; `Select` is the way to change the selection.
    // `IsInteractable` can be false while `interactable` is true, as it also asks the canvas
    // groups.
    RegisterClass<Selectable, UiBehaviour>(module, "platform.Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::setInteractable, kStored)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::setTargetGraphic, kStored)
        .Property("transition", &Selectable::transition, &Selectable::setTransition, kStored)
        .Property("tints", &Selectable::tints, &Selectable::setTints, kStored)
        .Property("sprites", &Selectable::sprites, &Selectable::setSprites, kStored)
        .Property("state", &Selectable::state)
        .Property("isSelected", &Selectable::isSelected)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
}

void RegisterButtons(Module& module) {
    // The event is exposed as the member itself, as are those of the other controls.
    RegisterClass<Button, Selectable>(module, "platform.Button").Field("onClick", &Button::onClick);
    // `isOn` stands before `checkMark`, and stored members are set in the order in which they
    // stand.
    RegisterClass<Toggle, Selectable>(module, "platform.Toggle")
        .Property("isOn", &Toggle::isOn, &Toggle::setIsOn, kStored)
        .Property("checkMark", &Toggle::checkMark, &Toggle::setCheckMark, kStored)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

// `normalizedValue` can be written but lacks `kStored`, so of the two ways to state the position
// only `value` is stored.
void RegisterSlider(Module& module) {
    using enum SliderDirection;
    RegisterEnum<SliderDirection>(module, "platform.SliderDirection",
                                  {{"LeftToRight", LeftToRight},
                                   {"RightToLeft", RightToLeft},
                                   {"BottomToTop", BottomToTop},
                                   {"TopToBottom", TopToBottom}});
    // Stored members are set in this order, and the value must come after what limits it.
    RegisterClass<Slider, Selectable>(module, "platform.Slider")
        .Property("minValue", &Slider::minValue, &Slider::setMinValue, kStored)
        .Property("maxValue", &Slider::maxValue, &Slider::setMaxValue, kStored)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers, kStored)
        .Property("value", &Slider::value, &Slider::setValue, kStored)
        .Property("direction", &Slider::direction, &Slider::setDirection, kStored)
        .Property("fill", &Slider::fill, &Slider::setFill, kStored)
        .Property("handle", &Slider::handle, &Slider::setHandle, kStored)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void RegisterScrollView(Module& module) {
    RegisterEnum<ScrollEdges>(module, "platform.ScrollEdges",
                              {{"Clamped", ScrollEdges::Clamped}, {"Elastic", ScrollEdges::Elastic}});
    // Settings are bare fields because `ScrollView` reads them afresh in each handler and each
    // update, so a change needs no setter to take effect. `velocity` is marked `kTransient`: it is
    // the state of a movement, which `OnDisable` clears. `normalizedPosition` is worked out from
    // the content's anchored position and is not stored either.
    RegisterClass<ScrollView, UiBehaviour>(module, "platform.ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("edges", &ScrollView::edges)
        .Field("inertia", &ScrollView::inertia)
        .Field("friction", &ScrollView::friction)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("velocity", &ScrollView::velocity, kTransient)
        .Property("normalizedPosition", &ScrollView::normalizedPosition, &ScrollView::setNormalizedPosition)
        .Field("onScrolled", &ScrollView::onScrolled);
}

void RegisterInputField(Module& module) {
    // So that a field that has made its parts can be instantiated.
    RegisterClass<TextWindow, Component>(module, "platform.TextWindow");
    RegisterClass<TextMarks, MaskableGraphic>(module, "platform.TextMarks");
    // `multiLine` and `masked` stand before `text`, so they are already set when a stored text
    // arrives. `isFocused`, `caret` and `selectionAnchor` are read-only here; the three methods at
    // the end are the calls offered beside them.
    RegisterClass<InputField, Selectable>(module, "platform.InputField")
        .Property("multiLine", &InputField::multiLine, &InputField::setMultiLine, kStored)
        .Property("masked", &InputField::masked, &InputField::setMasked, kStored)
        .Property("text", &InputField::text, &InputField::setText, kStored)
        .Property("label", &InputField::label, &InputField::setLabel, kStored)
        .Property("placeholder", &InputField::placeholder, &InputField::setPlaceholder, kStored)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("acceptsCharacter", &InputField::acceptsCharacter)
        .Field("keyboard", &InputField::keyboard)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onSubmit", &InputField::onSubmit)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Property("isFocused", &InputField::isFocused)
        .Property("caret", &InputField::caret)
        .Property("selectionAnchor", &InputField::selectionAnchor)
        .Method("SetSelection", &InputField::SetSelection)
        .Method("Activate", &InputField::Activate)
        .Method("Deactivate", &InputField::Deactivate);
}

}  // namespace

// `Selectable` goes first, ahead of the button, toggle, slider and input field that name it as
// their base.
void RegisterControlsTypes(Module& module) {
    RegisterSelectable(module);
    RegisterButtons(module);
    RegisterSlider(module);
    RegisterScrollView(module);
    RegisterInputField(module);
}

}  // namespace platform
