#pragma once

#include <cstdint>
#include <vector>

#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// The kind of widget that a UI template makes, as stored on its root.
enum class UIType : int32_t {
    None = 0,
    Button = 1,
    TabNavigator = 2,
    Pager = 3,
    Checkbox = 4,
    RadioButton = 5,
    Combobox = 6,
    Slider = 7,
    Bar = 8,
    Star = 9,
    ResourceIcon = 10,
    ResourceField = 11,
    TextInput = 12,
    Label = 13,
    Background = 14,
    ScrollView = 15,
    DataPane = 16,
    TreePane = 17,
    CellSkin = 18,
    Panel = 19,
    RichText = 20,
    Portrait = 21,
    TextArea = 22,
};

// Marker components: templates and script code fill them, script code reads them, and nothing here does either. Each
// is a base for a concrete component of the start-up module or of game code. Main thread only.

/// A panel, with the elements of it that change with the language.
class PPanel_Dll : public UiBehaviour, public IUIElement {
public:
    std::vector<Ref<Component>> multiLangList;

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }

protected:
    PPanel_Dll() = default;
};

/// The canvases of one layer of screens.
class LayerSetting_Dll : public Behaviour {
public:
    std::vector<Ref<Canvas>> canvas;

protected:
    LayerSetting_Dll() = default;
};

/// Marks the root of a UI template, with the kind of widget it makes.
class UIPrefabRoot_Dll : public Behaviour {
public:
    UIType type = UIType::None;

protected:
    UIPrefabRoot_Dll() = default;
};

}  // namespace keln
