/*
 * Runs a widget's redraw cycle. Enabling it makes the container if there is none and asks for a
 * full redraw; later changes add flags and queue it, and the rebuild pass or `DrawNow` runs `Draw`
 * and clears them. `validateUpdating` is set while `Draw` runs and keeps changes made inside it
 * from queueing the widget again. Disabling empties the container but keeps it for the next
 * enable.
 */
#include "framework/ui/core/ui_core.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/core/ui_utiltiy.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"

namespace keln {

void UICore::Invalidate(InvalidateType val, bool callLater) {
    if (!isActiveAndEnabled()) return;
    // The flags go in before the exits below, so a `Draw` under way can see them even when the
    // call ends in the dead-loop error.
    _valid.Add(val);
    if (!callLater) return;
    if (validateUpdating) {
        Log::Error(fmt::format("{0} {1}.invalidate({2} enter dead loop)", ToString(),
                               SceneObjectUtils::GetFullPath(transform()), keln::ToString(val)),
                   this);
        return;
    }
    if (!_dirtyRegister) {
        _dirtyRegister = true;
        UIRebuilder::MarkDirtyForRebuild(static_cast<IUIRebuildElement*>(this));
    }
}

void UICore::OnRebuild() {
    validateUpdating = true;
    // Runs however `Draw` ends. A failed draw loses its flags too, so it is not tried again until
    // something invalidates the widget.
    const ScopeExit reset([this] {
        validateUpdating = false;
        _dirtyRegister = false;
        _valid.Clear();
    });
    try {
        Draw();
    } catch (const std::exception& error) {
        Log::Info(fmt::format("{0}: {1}", SceneObjectUtils::GetFullPath(transform()), error.what()), this);
    }
}

void UICore::DrawNow() {
    if (validateUpdating) return;
    validateUpdating = true;
    // `_dirtyRegister` is left as it is: if the widget is queued, `OnRebuild` still comes and
    // clears the mark.
    const ScopeExit reset([this] {
        validateUpdating = false;
        _valid.Clear();
    });
    if (isActiveAndEnabled() && _rectTransform) Draw();
}

void UICore::DrawStyle() {
    ClearChildren();
    UIUtiltiy::Instantiate(prefab, _rectTransform, true);
}

void UICore::ClearChildren() {
    if (_rectTransform) SceneObjectUtils::RemoveAllChildren(Ref<Transform>(_rectTransform));
}

void UICore::PrintHierachy(std::string_view prefix) const {
    std::string text = fmt::format("-{}", prefix);
    for (Ref<RectTransform> node = _rectTransform; node; node = node->parent().As<RectTransform>()) {
        text += fmt::format("\n{}=>", node->sceneObject()->name());
    }
    Log::Info(text, const_cast<UICore*>(this));
}

void UICore::OnEnable() {
    UiBehaviour::OnEnable();
    // A mark left from before the widget was disabled would make `Invalidate` skip the queue
    // below.
    _dirtyRegister = false;
    if (!_rectTransform) {
        _rectTransform = UIUtiltiy::GetUIContainer(0);
        _rectTransform->SetParent(transform(), Keep::Local);
        _rectTransform->setSiblingIndex(0);
    }
    _rectTransform->sceneObject()->hideFlags = HideFlags::None;
    _rectTransform->sceneObject()->layer = sceneObject()->layer;
    Invalidate(InvalidateType::All, true);
}

void UICore::OnDisable() {
    ClearChildren();
    StopAllRoutines();
    UiBehaviour::OnDisable();
}

void UICore::OnDestroy() {
    ClearChildren();
    StopAllRoutines();
    UiBehaviour::OnDestroy();
}

void UICore::OnRectChanged() {
    UiBehaviour::OnRectChanged();
    // `Draw` may resize the rectangle itself, and going on would then run into the dead-loop error
    // of `Invalidate`.
    if (validateUpdating) return;
    Invalidate(InvalidateType::Size, true);
    OnDimensionChange();
}

}  // namespace keln
