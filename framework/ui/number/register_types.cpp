// The glyph number field, as scripts and templates see it.

#include "framework/ui/register_types.h"

#include "framework/ui/number/number_field.h"
#include "platform/reflect/registration.h"

namespace keln {

// The field class names this struct as a friend, so a binding added here may also reach its
// non-public members. A free function would have only the public ones.
struct UiNumberRegistration {
    static void Field(Module& module) {
        using N = NumberField_Dll;
        // Each name is paired with its enumerator, not with a number, so the numeric values stay
        // defined in the class alone.
        RegisterEnum<N::NumberChangeMode>(module, "keln.ui.NumberField_Dll.NumberChangeMode",
                                          {{"Sudden", N::NumberChangeMode::Sudden},
                                           {"CharByChar", N::NumberChangeMode::CharByChar},
                                           {"Roll", N::NumberChangeMode::Roll}});
        RegisterEnum<N::ValueType>(module, "keln.ui.NumberField_Dll.ValueType",
                                   {{"Number", N::ValueType::Number}, {"String", N::ValueType::String}});
        // The pair interface, `IValueField<LuaStruct<int64_t, int64_t>>`, is not among these bases
        // although the class implements it; the two methods at the end of the chain give access to
        // it. Entries with a setter go through it, so writing `value` runs `setValue` with its
        // clamp and `changeMode`. `mainTexture` and `pixelsPerUnit` have a getter only.
        RegisterClass<N, MaskableGraphic, ILayoutElement, IUIElement, IValueField<int32_t>, IValueField<int64_t>,
                      IValueField<Color>, IValueField<std::string>>(module, "keln.ui.NumberField_Dll")
            .Property("supportChars", &N::supportChars, &N::setSupportChars, kStored)
            .Property("anim", &N::anim, &N::setAnim, kStored)
            .Property("prefix", &N::prefix, &N::setPrefix, kStored)
            .Property("asset", &N::asset, &N::setAsset, kStored)
            .Property("numFigures", &N::numFigures, &N::setNumFigures, kStored)
            .Property("format", &N::format, &N::setFormat, kStored)
            .Property("value", &N::value, &N::setValue, kStored)
            .Property("alignment", &N::alignment, &N::setAlignment, kStored)
            .Property("letterSpace", &N::letterSpace, &N::setLetterSpace, kStored)
            .Property("margin", &N::margin, &N::setMargin, kStored)
            .Property("useSeperator", &N::useSeperator, &N::setUseSeperator, kStored)
            .Property("valueType", &N::valueType, &N::setValueType, kStored)
            .Field("changeMode", &N::changeMode)
            .Field("charUpdataDuration", &N::charUpdataDuration)
            .Field("rollSpeed", &N::rollSpeed)
            .Field("rollSpeedMultipleRange", &N::rollSpeedMultipleRange)
            .Property("mainTexture", &N::mainTexture)
            .Property("pixelsPerUnit", &N::pixelsPerUnit)
            // The pair form: show a change from the first value to the second.
            .Method("SetValue",
                    [](N& field, int64_t from, int64_t to) {
                        // The interface reference leaves one `SetValue` to choose from. Called on
                        // the field itself, the braced pair would have to be resolved among five
                        // overloads.
                        IValueField<LuaStruct<int64_t, int64_t>>& pair = field;
                        pair.SetValue({from, to});
                    })
            .Method("GetValue", [](const N& field) {
                // The reference selects the pair's getter in the same way.
                const IValueField<LuaStruct<int64_t, int64_t>>& pair = field;
                const LuaStruct<int64_t, int64_t> values = pair.GetValue();
                // Two separate results instead of one struct: a field with `_value` 5 and
                // `_targetValue` 9 gives 5, then 9.
                return std::tuple<int64_t, int64_t>(values.value0, values.value1);
            });
    }
};

void RegisterUiNumberTypes(Module& module) { UiNumberRegistration::Field(module); }

}  // namespace keln
