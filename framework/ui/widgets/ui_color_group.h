#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/math/color.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// A colour tint for every canvas renderer below it. Its update works out `multiColor`, its own colour times that of
/// every group on its object and above it (its own therefore twice), tints each renderer of its subtree by its own
/// colour times that, and its own renderer by `multiColor`; a group below it is asked to update its own subtree
/// instead. It updates when its colour changes and after an animation step, so renderers added later keep their
/// colour until then. Abstract: scenes place a subclass. Main thread only.
class UIColorGroup_Dll : public Behaviour {
public:
    Color color() const { return _color; }
    /// Updates unless the colour lies within a squared distance of 1e-10 of the current one.
    void setColor(Color color);
    Color multiColor() const { return _multiColor; }

    /// What the animation system calls once it has written new property values into the component.
    void OnAnimationApplied() { UpdateColor(); }

protected:
    UIColorGroup_Dll() = default;

private:
    friend struct UiWidgetRegistration;

    void UpdateColor();
    void Visit(const Transform& node);

    Color _color = Color::kWhite;
    Color _multiColor = Color::kWhite;
    Ref<Transform> _transform;
};

}  // namespace keln
