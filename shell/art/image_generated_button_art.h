#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/controls/image.h"
#include "platform/graphics/sprite.h"
#include "platform/scene/behaviour.h"
#include "platform/text/text.h"

namespace shell {

using namespace platform;

/// Swaps the art of buttons and tabs whose pictures carry their caption for art that reads in the player's language:
/// a date tab or a purchase button gets a text caption in place of its graphics, and a nurturing tab gets generated
/// pictures over its background. It sits on the patched object and remembers what it switched off, so that it can be
/// switched back. Main thread only.
class ImageGeneratedButtonArt final : public Behaviour {
public:
    /// The first-seen enabled state of a graphic that was hidden.
    struct Visibility {
        Ref<Graphic> graphic;
        bool enabled = false;
    };

    /// The picture "GeneratedUIButtons/<name>" that comes with the application, as a sprite: cached by name for the
    /// process, or null when there is none (and then nothing is cached, so the next call looks again).
    static Ref<Sprite> LoadSprite(const std::string& name);

    /// Switches off the graphics of `container` and all below it and shows `caption` in their place, green when
    /// `current`, else gold. Nothing without a container.
    static void SetDateCaption(Ref<Transform> container, const std::string& caption, bool current);
    /// The caption "Mua <amount> Xu" on a purchase button 150 units wide.
    static void SetCurrencyCaption(Ref<Transform> container, int32_t amount);
    /// Lays the generated nurturing pictures over a tab's backgrounds and hides its labels when `caption` names
    /// nurturing; otherwise puts back what an earlier call changed.
    static void ApplyNurturingTabNodes(Ref<Transform> background, Ref<Transform> label,
                                       Ref<Transform> selectedBackground, Ref<Transform> selectedLabel,
                                       const std::string& caption);
    /// The same, with the nodes found by name: "BG" and "Name" under `tab`, and under its child "focus" (whose own
    /// "BG", or else itself, is the selected background).
    static void ApplyNurturingTab(Ref<Transform> tab, const std::string& caption);

    std::vector<Visibility> originalVisibility;
    /// The overlay images that this component created.
    std::vector<Ref<Image>> overlays;

private:
    static void ApplyTo(Ref<Transform> host, Ref<Transform> background, Ref<Transform> label,
                        Ref<Transform> selectedBackground, Ref<Transform> selectedLabel, const std::string& caption);

    void Restore();
    void SetState(Ref<Transform> background, Ref<Transform> label, Ref<Sprite> sprite);
    void HideOriginal(Ref<Transform> node);
};

/// Keeps a date or purchase caption in place: every frame, late, the object's other graphics stay off and the caption
/// stays centred, 84 by 25, overflowing freely.
class LocalizedDateCaption final : public Behaviour {
public:
    Ref<Text> caption;

protected:
    void OnLateUpdate() override;
};

/// Keeps a tab's nurturing art in step with its label's text, set in the scene or template.
class NurturingTabBinding final : public Behaviour {
public:
    Ref<Transform> background;
    Ref<Transform> label;
    Ref<Transform> selectedBackground;
    Ref<Transform> selectedLabel;
    /// The caption last applied; none after each enabling, so that the next frame applies again.
    std::optional<std::string> lastCaption;

    /// Applies the art when `caption` differs from the one last applied.
    void ApplyCaption(const std::string& caption);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;
};

/// Keeps a purchase button's currency suffix in place of its unit picture, both set in the scene or template.
class SponsorCurrencyBinding final : public Behaviour {
public:
    Ref<Transform> unit;
    Ref<Text> suffix;

protected:
    void OnLateUpdate() override;
};

}  // namespace shell
