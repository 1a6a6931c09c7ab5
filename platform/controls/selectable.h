#pragma once

#include "platform/canvas/ui_behaviour.h"
#include "platform/input/event_handlers.h"
#include "platform/math/color.h"

namespace platform {

class Graphic;
class Sprite;

enum class ControlState { Normal, Highlighted, Pressed, Disabled };

/// How a control shows its state on its target graphic.
enum class Transition { None, Tint, SpriteSwap };

/// Multiplied with the graphic's own colour.
struct StateTints {
    Color normal = Color::kWhite;
    Color highlighted{0.94f, 0.94f, 0.94f};
    Color pressed{0.75f, 0.75f, 0.75f};
    Color disabled{0.7f, 0.7f, 0.7f, 0.55f};
    float fadeSeconds = 0.1f;

    bool operator==(const StateTints&) const = default;
};

/// A state with none shows the image's own sprite.
struct StateSprites {
    Ref<Sprite> highlighted;
    Ref<Sprite> pressed;
    Ref<Sprite> disabled;

    bool operator==(const StateSprites&) const = default;
};

/// The base of controls: it follows the pointer, shows its state, and becomes the selected object when pressed.
/// Subclasses that override a notification call this one's. Main thread only.
class Selectable : public UiBehaviour, public IHoverHandler, public IPressHandler, public ISelectionHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { SetAndShow(interactable_, interactable); }
    /// Its own flag, and that of every canvas group above it.
    bool IsInteractable() const;

    /// With none when it wakes, it takes the graphic on its own object.
    Ref<Graphic> targetGraphic() const { return targetGraphic_; }
    void setTargetGraphic(Ref<Graphic> graphic);
    Transition transition() const { return transition_; }
    void setTransition(Transition transition);
    const StateTints& tints() const { return tints_; }
    void setTints(const StateTints& tints) { SetAndShow(tints_, tints); }
    const StateSprites& sprites() const { return sprites_; }
    void setSprites(const StateSprites& sprites) { SetAndShow(sprites_, sprites); }

    /// What it shows now.
    ControlState state() const { return shown_; }

    /// Makes it the current event system's selected object.
    void Select();
    bool isSelected() const;

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    enum class Pace { Fade, Instant };

    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { ShowOwnState(Pace::Instant); }
    void OnSurroundingsChanged() override { ShowOwnState(Pace::Instant); }

    /// Active, enabled and interactable.
    bool IsOperable() const { return isActiveAndEnabled() && IsInteractable(); }
    /// The same, for an event of the left button.
    bool IsOperatedBy(const PointerEvent& event) const { return event.button == PointerButton::Left && IsOperable(); }
    virtual bool SelectsOnPress(const PointerEvent&) const { return true; }
    void Deselect();

    /// Shows any state, until the next thing that happens to the control.
    void ShowState(ControlState state, Pace pace);
    /// Shows the state that it is really in.
    void ShowOwnState(Pace pace);

private:
    template <class T>
    void SetAndShow(T& setting, const T& value) {
        if (std::exchange(setting, value) != value) ShowOwnState(Pace::Instant);
    }

    void ClearLook();
    Routine FadeTint(Color to);

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::Tint;
    StateTints tints_;
    StateSprites sprites_;

    ControlState shown_ = ControlState::Normal;
    /// Whether the target graphic carries anything of ours.
    bool dressed_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    /// The press has slid off, so that letting go would do nothing.
    bool strayed_ = false;
    Routine fade_;
};

}  // namespace platform
