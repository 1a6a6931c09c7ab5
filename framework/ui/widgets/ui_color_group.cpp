#include "framework/ui/widgets/ui_color_group.h"

#include "platform/canvas/canvas_renderer.h"

namespace keln {

void UIColorGroup_Dll::setColor(Color color) {
    if ((color.ToVector4() - _color.ToVector4()).sqrMagnitude() < 1e-10f) return;
    _color = color;
    UpdateColor();
}

void UIColorGroup_Dll::UpdateColor() {
    if (!_transform) _transform = transform();
    // The own group is among those found, so its colour enters twice.
    _multiColor = _color;
    for (const Ref<UIColorGroup_Dll>& group : GetComponentsInParent<UIColorGroup_Dll>(Inactive::Include)) {
        _multiColor *= group->_color;
    }
    // By index: a group below may be handed the walk, and neither it nor a renderer changes the hierarchy.
    for (int32_t index = 0; index < _transform->childCount(); ++index) Visit(*_transform->GetChild(index));
    if (const Ref<CanvasRenderer> renderer = GetComponent<CanvasRenderer>()) renderer->color = _multiColor;
}

void UIColorGroup_Dll::Visit(const Transform& node) {
    if (const Ref<UIColorGroup_Dll> group = node.GetComponent<UIColorGroup_Dll>()) {
        group->UpdateColor();
        return;
    }
    if (const Ref<CanvasRenderer> renderer = node.GetComponent<CanvasRenderer>())
        renderer->color = _color * _multiColor;
    for (int32_t index = 0; index < node.childCount(); ++index) Visit(*node.GetChild(index));
}

}  // namespace keln
