#pragma once

#include <vector>

#include "framework/foundation/value_field.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/ui_behaviour.h"

namespace keln {

/// A skin switcher: shows the template of `skinList` at `skinIndex` as its child "content", taken from the template's
/// scene-life pool. It swaps at once when the index changes, even while it is inactive; the skin it replaces goes back
/// to its pool and is then destroyed at once, so that the pool never hands it out again. Abstract: scenes place a
/// subclass. Main thread only.
class UIPrefabReplace_Dll : public UiBehaviour, public IUIElement, public IValueField<int32_t> {
public:
    /// Set on the widget's template.
    std::vector<Ref<SceneObject>> skinList;

    int32_t skinIndex() const { return _skinIndex; }
    void setSkinIndex(int32_t index);
    /// The skin shown, or none.
    Ref<SceneObject> instance() const { return _instance; }

    const std::string& name() const override { return UiBehaviour::name(); }
    Ref<Transform> transform() const override { return UiBehaviour::transform(); }
    void SetValue(int32_t value) override { setSkinIndex(value); }
    int32_t GetValue() const override { return _skinIndex; }

protected:
    UIPrefabReplace_Dll() = default;

    void OnWake() override { Redraw(); }
    void OnEnable() override { Redraw(); }

private:
    friend struct UiWidgetRegistration;

    /// The entry at the index, or none.
    Ref<SceneObject> current() const;
    void Redraw();

    int32_t _skinIndex = 0;
    Ref<SceneObject> _instance;
    bool _dirty = true;
};

}  // namespace keln
