// The widget core, its roles and the rebuild queue, as scripts see them.

#include "framework/ui/register_types.h"

#include "framework/ui/core/drag_roles.h"
#include "framework/ui/core/ui_core.h"
#include "framework/ui/core/ui_manager.h"
#include "framework/ui/core/ui_markers.h"
#include "framework/ui/core/ui_utiltiy.h"
#include "platform/reflect/registration.h"
#include "platform/script/table_adapter.h"

namespace keln {

// A named struct outside the unnamed namespace, so that a class header can name it as a friend.
// Moved inside, it would become a different type from the one such a declaration means.
struct UiCoreRegistration {
    static void Core(Module& module) {
        // The listed bases are what let scripts use a UICore as an element and as something to
        // rebuild. Invalidate goes through a lambda, which fixes the script form to exactly one
        // argument.
        RegisterClass<UICore, UiBehaviour, IUIElement, IUIRebuildElement>(module, "keln.ui.UICore")
            .Field("prefab", &UICore::prefab)
            .Field("_rectTransform", &UICore::_rectTransform, kPrivate)
            .Property("rectTransform", &UICore::rectTransform)
            .Method("Invalidate", [](UICore& core, InvalidateType val) { core.Invalidate(val); })
            .Method("DrawNow", &UICore::DrawNow)
            .Method("PrintHierachy", &UICore::PrintHierachy);
    }
};

namespace {

/// A script's table as an element of the rebuild queue.
struct TableRebuildElement : IUIRebuildElement {
    // This is no engine object, so the queue finds neither a behaviour nor an Object in it. It
    // therefore cannot tell when the element dies and does not merge marks: a table element marked
    // three times before a pass gets three OnRebuild calls.
    explicit TableRebuildElement(LuaTable self) : table(std::move(self)) {}
    // A std::exception leaving the script call is caught and logged by the queue, and the pass
    // goes on with the next record.
    void OnRebuild() override { table.CallMethod("OnRebuild"); }
    LuaTable table;
};

// The script name is passed in because it does not follow from T: int32_t is published as Int and
// int64_t as Long.
template <class T>
void RegisterValueField(Module& module, std::string fullName) {
    RegisterClass<IValueField<T>>(module, std::move(fullName))
        .Method("SetValue", &IValueField<T>::SetValue)
        .Method("GetValue", &IValueField<T>::GetValue);
}

// The value fields are published directly under "keln.", while the range field sits under
// "keln.ui." like the rest of the widget types.
void RegisterFields(Module& module) {
    // The colour form is registered with the colours, as "keln.IColorValueField".
    RegisterValueField<float>(module, "keln.IFloatValueField");
    RegisterValueField<int32_t>(module, "keln.IIntValueField");
    RegisterValueField<int64_t>(module, "keln.ILongValueField");
    RegisterValueField<bool>(module, "keln.IBoolValueField");
    RegisterValueField<std::string>(module, "keln.IStringValueField");
    using Keyed = IValueField<int32_t, int32_t>;
    // Keyed gives the template a second argument, which RegisterValueField has no parameter for,
    // so it is registered by hand.
    RegisterClass<Keyed>(module, "keln.IIntKeyedValueField")
        .Method("SetValue", &Keyed::SetValue)
        .Method("GetValue", &Keyed::GetValue);
    using Range = IRangeField<float>;
    RegisterClass<Range>(module, "keln.ui.IFloatRangeField")
        .Method("SetRange", &Range::SetRange)
        // Scripts get both bounds as two results.
        .Method("GetRange", [](const Range& range) {
            // Both start at 0, so that an implementation which leaves a bound unwritten still
            // returns a defined number.
            float min = 0;
            float max = 0;
            range.GetRange(min, max);
            // The tuple holds copies of the two floats. std::tie here would return references to
            // locals that are gone once the lambda ends. A range of 0 to 100 comes back as 0, 100.
            return std::tuple(min, max);
        });
}

// A role that serves as base for others here is registered ahead of them: IUIElement, ILuaEvent
// and IUIChangableName all precede ISelectableContainer or the event roles. Keep to that order
// when adding one. The strings are the names scripts use, so changing one breaks scripts although
// the C++ still compiles.
void RegisterRoles(Module& module) {
    RegisterClass<IUIElement>(module, "keln.ui.IUIElement")
        .Property("name", &IUIElement::name)
        .Property("transform", &IUIElement::transform);
    RegisterClass<IUIRebuildElement>(module, "keln.ui.IUIRebuildElement")
        .Method("OnRebuild", &IUIRebuildElement::OnRebuild);
    // Pairs the interface with its table wrapper, so that a script can supply a plain table with
    // an OnRebuild function where an IUIRebuildElement is wanted.
    RegisterTableAdapter<IUIRebuildElement, TableRebuildElement>();
    RegisterClass<ILuaEvent, IEventInvoker>(module, "keln.ui.ILuaEvent")
        .Method("AddListener", &ILuaEvent::AddListener)
        .Method("RemoveListener", &ILuaEvent::RemoveListener);
    RegisterClass<IUIClickable, ILuaEvent>(module, "keln.ui.IUIClickable")
        .Method("ManualInvoke", &IUIClickable::ManualInvoke);
    RegisterClass<IUIPressable, ILuaEvent>(module, "keln.ui.IUIPressable")
        .Method("ManualInvoke", &IUIPressable::ManualInvoke);
    RegisterClass<IUIChangable<float>, ILuaEvent>(module, "keln.ui.IFloatChangable");
    // The C++ name and the script name differ here: IUIChangableName is what scripts know as
    // IUIChangable.
    RegisterClass<IUIChangableName, ILuaEvent>(module, "keln.ui.IUIChangable");
    RegisterClass<IUIComplete, ILuaEvent>(module, "keln.ui.IUIComplete");
    // A property given a getter and a setter can be written by scripts; one given only a getter,
    // such as length, can only be read.
    RegisterClass<ISelectableContainer, IUIElement, IUIChangableName>(module, "keln.ui.ISelectableContainer")
        .Property("selectedIndex", &ISelectableContainer::selectedIndex, &ISelectableContainer::setSelectedIndex)
        .Property("length", &ISelectableContainer::length);
    // The drag record's members come with drag and drop.
    RegisterClass<IUIDragable, ILuaEvent>(module, "keln.ui.IUIDragable").Method("StopDrag", &IUIDragable::StopDrag);
    // SetWorker, CanDropTo and ProcessDrag are not published. Their signatures use DragData or
    // DragSystem_Dll, which the roles header only declares.
    RegisterClass<IUIDropable, ILuaEvent>(module, "keln.ui.IUIDropable")
        .Property("sceneObject", &IUIDropable::sceneObject);
    RegisterClass<IImage>(module, "keln.ui.IImage")
        .Property("sprite", &IImage::sprite, &IImage::setSprite)
        .Property("overrideSprite", &IImage::overrideSprite, &IImage::setOverrideSprite)
        .Property("material", &IImage::material, &IImage::setMaterial)
        .Property("color", &IImage::color, &IImage::setColor)
        .Property("enabled", &IImage::enabled, &IImage::setEnabled)
        .Method("SetMaterialDirty", &IImage::SetMaterialDirty)
        .Method("SetVerticesDirty", &IImage::SetVerticesDirty);
    RegisterClass<IUIEffect>(module, "keln.ui.IUIEffect")
        .Method("Play", &IUIEffect::Play)
        .Property("playing", &IUIEffect::playing);
    RegisterClass<IMeshMask>(module, "keln.ui.IMeshMask").Property("transform", &IMeshMask::transform);
    RegisterClass<IPreInstantiatable>(module, "keln.ui.IPreInstantiatable")
        .Method("GetInstantiatePrefabs", &IPreInstantiatable::GetInstantiatePrefabs);
    RegisterClass<ITweenValue>(module, "keln.ui.ITweenValue")
        .Method("TweenValue", &ITweenValue::TweenValue)
        .Method("ValidTarget", &ITweenValue::ValidTarget)
        .Property("ignoreTimeScale", &ITweenValue::ignoreTimeScale)
        .Property("duration", &ITweenValue::duration);
}

void RegisterHelpers(Module& module) {
    // Both forms share one script name but differ in ownership. The Ref form passes a bare
    // pointer, which suits engine objects, because the queue follows those itself. The shared form
    // makes the queue a co-owner until the element has run. A table wrapper needs the second:
    // through a bare pointer it could be gone before the pass, and the queue would have no Ref to
    // notice it by.
    RegisterStatic(module, "keln.ui.UIRebuilder")
        .StaticField("STEP", &UIRebuilder::STEP)
        .StaticMethod("MarkDirtyForRebuild",
                      [](Ref<IUIRebuildElement> element) { UIRebuilder::MarkDirtyForRebuild(element.get()); })
        .StaticMethod("MarkDirtyForRebuild",
                      [](std::shared_ptr<IUIRebuildElement> element) { UIRebuilder::MarkDirtyForRebuild(element); })
        .StaticMethod("ForceRebuild", &UIRebuilder::ForceRebuild);
    // StaticField is given the address of these views, so they must be static: an automatic local
    // would leave the registration pointing at a dead stack slot.
    static constexpr std::string_view uiType = UIUtiltiy::UI_TYPE;
    static constexpr std::string_view uiEnable = UIUtiltiy::UI_ENABLE;
    // GetUIContainer is registered twice because a function pointer carries no default arguments.
    // The lambda provides the call without arguments, the pointer the one with the full parameter
    // list.
    RegisterStatic(module, "keln.ui.UIUtiltiy")
        .StaticField("UI_TYPE", &uiType)
        .StaticField("UI_ENABLE", &uiEnable)
        .StaticMethod("Instantiate", &UIUtiltiy::Instantiate)
        .StaticMethod("GetUIContainer", [] { return UIUtiltiy::GetUIContainer(); })
        .StaticMethod("GetUIContainer", &UIUtiltiy::GetUIContainer)
        .StaticMethod("NormalizeRectTransform", &UIUtiltiy::NormalizeRectTransform)
        .StaticMethod("CopyTransfrom", &UIUtiltiy::CopyTransfrom)
        .StaticMethod("GetGraphSize", &UIUtiltiy::GetGraphSize)
        .StaticMethod("DestoryUIContainer", &UIUtiltiy::DestoryUIContainer);
    RegisterStatic(module, "keln.ui.UIManager")
        .StaticProperty("uiAudioSource", &UIManager::uiAudioSource, &UIManager::setUiAudioSource)
        .StaticMethod("PlaySound", &UIManager::PlaySound);
}

void RegisterMarkers(Module& module) {
    // The list is kept by hand, so a new UIType enumerator has no name in scripts until it is
    // added here too.
    RegisterEnum<UIType>(module, "keln.ui.UIType",
                         {{"None", UIType::None},
                          {"Button", UIType::Button},
                          {"TabNavigator", UIType::TabNavigator},
                          {"Pager", UIType::Pager},
                          {"Checkbox", UIType::Checkbox},
                          {"RadioButton", UIType::RadioButton},
                          {"Combobox", UIType::Combobox},
                          {"Slider", UIType::Slider},
                          {"Bar", UIType::Bar},
                          {"Star", UIType::Star},
                          {"ResourceIcon", UIType::ResourceIcon},
                          {"ResourceField", UIType::ResourceField},
                          {"TextInput", UIType::TextInput},
                          {"Label", UIType::Label},
                          {"Background", UIType::Background},
                          {"ScrollView", UIType::ScrollView},
                          {"DataPane", UIType::DataPane},
                          {"TreePane", UIType::TreePane},
                          {"CellSkin", UIType::CellSkin},
                          {"Panel", UIType::Panel},
                          {"RichText", UIType::RichText},
                          {"Portrait", UIType::Portrait},
                          {"TextArea", UIType::TextArea}});
    // Unlike UICore, this class is not listed with IUIRebuildElement, so its registration does not
    // offer it as something to queue for a rebuild.
    RegisterClass<PPanel_Dll, UiBehaviour, IUIElement>(module, "keln.ui.PPanel_Dll")
        .Field("multiLangList", &PPanel_Dll::multiLangList);
    RegisterClass<LayerSetting_Dll, Behaviour>(module, "keln.ui.LayerSetting_Dll")
        .Field("canvas", &LayerSetting_Dll::canvas);
    RegisterClass<UIPrefabRoot_Dll, Behaviour>(module, "keln.ui.UIPrefabRoot_Dll")
        .Field("type", &UIPrefabRoot_Dll::type);
}

}  // namespace

// Fills the given module with everything above. The roles go in before Core, because UICore names
// IUIElement and IUIRebuildElement as its bases.
void RegisterUiCoreTypes(Module& module) {
    RegisterFields(module);
    RegisterRoles(module);
    UiCoreRegistration::Core(module);
    RegisterHelpers(module);
    RegisterMarkers(module);
}

}  // namespace keln
