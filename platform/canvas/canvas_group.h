#pragma once

#include "platform/canvas/ui_behaviour.h"

namespace platform {

/// Fades or switches off, as one, the graphics and controls of its object and of all below it. Groups within groups
/// combine. Main thread only.
class CanvasGroup final : public UiBehaviour {
public:
    /// Multiplies what is drawn; no mesh is rebuilt for it. Kept within [0, 1].
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha > 0 ? Clamp01(alpha) : 0; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { Set(interactable_, interactable); }

    /// When off, pointers pass through.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool ignore) { Set(ignoreParentGroups_, ignore); }

    /// What the enabled groups at and above an object come to.
    static float AlphaAt(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

protected:
    void OnEnable() override { AnnounceToDescendants(); }
    void OnDisable() override { AnnounceToDescendants(); }

private:
    void Set(bool& field, bool value);

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
