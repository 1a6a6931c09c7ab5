/*
 * Replaces button and tab graphics with captions or generated pictures, by switching components
 * off and on rather than deleting them. Date and currency captions go through SetDateCaption,
 * which builds the text once and leaves a LocalizedDateCaption on the container to hide the rest
 * and place the text every frame. Nurturing tabs go through ApplyTo, which restores the earlier
 * look before it decides whether to lay overlays again, so repeated calls do not pile up.
 * NurturingTabBinding drives that path from the label's text and skips captions it has already
 * applied. Sprites come from one cache shared by the whole process.
 */
#include "shell/art/image_generated_button_art.h"

#include <map>

#include "platform/content/resources.h"
#include "platform/controls/layout_element.h"
#include "platform/core/text.h"
#include "platform/text/font.h"

namespace shell {
namespace {

constexpr std::string_view kPictureFolder = "GeneratedUIButtons/";
constexpr std::string_view kCaptionName = "LocalizedDateCaption";
constexpr std::string_view kOverlayName = "GeneratedButtonArt";
constexpr Color kCurrentColour{0.25f, 1, 0.1f, 1};
constexpr Color kCaptionColour{1, 0.83f, 0.39f, 1};
constexpr float kDateWidth = 78;
constexpr float kCurrencyWidth = 150;

/// Sprites live in the object table, and may be destroyed behind the cache's back: a dead entry is looked up again.
std::map<std::string, Ref<Sprite>, std::less<>>& SpriteCache() {
    static std::map<std::string, Ref<Sprite>, std::less<>> sprites;
    return sprites;
}

// Folded character by character, so "NUÔI" and "nuôi" qualify as well as "Nuôi".
bool NamesNurturing(const std::string& caption) { return !caption.empty() && ContainsIgnoreCase(caption, "Nuôi"); }

/// Covers its parent's rectangle exactly.
void Stretch(RectTransform& rect) {
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
}

/// The child of that name, given a rectangle transform and a graphic of type `T` when it lacks them.
template <class T>
Ref<T> ChildGraphic(Ref<Transform> parent, std::string_view name, bool& created) {
    // An existing child keeps its own placement, and gains a graphic only if it has none; just a
    // new child is stretched. `created` tells the caller whether first-time setup is due.
    Ref<Transform> child = parent->Find(name);
    created = !child;
    // Made in place, so its local placement is the identity whatever the parent's world placement.
    if (created) child = RectTransform::Create(std::string(name), parent);
    Ref<T> graphic = child->GetComponent<T>();
    if (!graphic) graphic = child->sceneObject()->AddComponent<T>();
    if (created) Stretch(*graphic->rectTransform());
    return graphic;
}

LayoutElement& LayoutOf(Transform& container) {
    Ref<LayoutElement> layout = container.GetComponent<LayoutElement>();
    if (!layout) layout = container.sceneObject()->AddComponent<LayoutElement>();
    return *layout;
}

/// Anchors a text at its parent's centre, lets it overflow both ways and switches it on.
void PlaceOverflowing(Text& text, Vector2 pivot, Vector2 position, Vector2 size) {
    RectTransform& rect = *text.rectTransform();
    rect.setAnchorMin({0.5f, 0.5f});
    rect.setAnchorMax({0.5f, 0.5f});
    rect.setPivot(pivot);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    text.setWrap(false);
    text.setTruncate(false);
    text.setEnabled(true);
}

// The minimum is set along with the preferred width, so that a layout short of room does not
// squeeze the caption below it.
void SetWidth(Transform& container, float width) {
    LayoutElement& layout = LayoutOf(container);
    layout.setPreferredWidth(width);
    layout.setMinWidth(width);
}

}  // namespace

Ref<Sprite> ImageGeneratedButtonArt::LoadSprite(const std::string& name) {
    auto& cache = SpriteCache();
    // An entry whose sprite was destroyed tests false here and falls through to a fresh load,
    // which then overwrites it or, on failure, erases it.
    if (const auto cached = cache.find(name); cached != cache.end() && cached->second) return cached->second;
    const std::string path = std::string(kPictureFolder) + name;
    Ref<Sprite> sprite = Resources::Load<Sprite>(path);
    if (!sprite) {
        const Ref<PixelTexture> texture = Resources::Load<PixelTexture>(path);
        if (!texture) {
            cache.erase(name);
            return nullptr;
        }
        // A picture imported as a plain texture is wrapped whole, with its pivot in the middle. At
        // 100 pixels per unit, a texture 200 by 80 becomes a sprite of 2 by 0.8 units.
        sprite = Create<Sprite>(texture, SpriteLayout{.textureRect = {Vector2::kZero, texture->size()},
                                                      .pivot = {0.5f, 0.5f},
                                                      .pixelsPerUnit = 100});
    }
    cache.insert_or_assign(name, sprite);
    return sprite;
}

void ImageGeneratedButtonArt::SetDateCaption(Ref<Transform> container, const std::string& caption, bool current) {
    if (!container) return;
    for (const Ref<Graphic>& graphic : container->GetComponentsInChildren<Graphic>(Inactive::Include)) {
        // The caption is passed over by name, so a second call does not switch off the text that
        // an earlier one made.
        if (graphic->sceneObject()->name() != kCaptionName) graphic->setEnabled(false);
    }
    bool created = false;
    const Ref<Text> text = ChildGraphic<Text>(container, kCaptionName, created);
    // Font and fitting are set just once, on creation; width, colour and text below are renewed on
    // each call. Best fit lets a long caption shrink from 18 down to 12.
    if (created) {
        text->setFont(Font::BuiltIn());
        text->setFontStyle(FontStyle::Bold);
        text->setFontSize(18);
        text->setBestFit(true);
        text->setMinFontSize(12);
        text->setMaxFontSize(18);
        text->setAlignment(TextAnchor::MiddleCenter);
        // The caption takes pointer hits itself, whereas the overlay made in SetState lets them
        // through.
        text->raycastTarget = true;
    }
    SetWidth(*container, kDateWidth);
    text->setColor(current ? kCurrentColour : kCaptionColour);
    text->setText(caption);
    // One keeper per container is reused. It does the final placing: its late update replaces the
    // stretched rectangle that ChildGraphic gave a new caption.
    Ref<LocalizedDateCaption> keeper = container->GetComponent<LocalizedDateCaption>();
    if (!keeper) keeper = container->sceneObject()->AddComponent<LocalizedDateCaption>();
    keeper->caption = text;
}

void ImageGeneratedButtonArt::SetCurrencyCaption(Ref<Transform> container, int32_t amount) {
    if (!container) return;
    // An amount of 50 reads "Mua 50 Xu". SetDateCaption also sets the date width of 78, so the
    // wider value has to be set after it.
    SetDateCaption(container, "Mua " + std::to_string(amount) + " Xu", false);
    SetWidth(*container, kCurrencyWidth);
}

void ImageGeneratedButtonArt::ApplyNurturingTabNodes(Ref<Transform> background, Ref<Transform> label,
                                                     Ref<Transform> selectedBackground, Ref<Transform> selectedLabel,
                                                     const std::string& caption) {
    if (!background || !label) return;
    // The component sits on the label's parent here, but on the tab itself in ApplyNurturingTab.
    // The selected nodes may be null, since SetState ignores a null background.
    ApplyTo(label->parent(), background, label, selectedBackground, selectedLabel, caption);
}

void ImageGeneratedButtonArt::ApplyNurturingTab(Ref<Transform> tab, const std::string& caption) {
    if (!tab) return;
    const Ref<Transform> focus = tab->Find("focus");
    Ref<Transform> selectedBackground, selectedLabel;
    if (focus) {
        selectedBackground = focus->Find("BG");
        if (!selectedBackground) selectedBackground = focus;
        selectedLabel = focus->Find("Name");
    }
    const Ref<Transform> background = tab->Find("BG"), label = tab->Find("Name");
    if (!background || !label) return;
    ApplyTo(tab, background, label, selectedBackground, selectedLabel, caption);
}

void ImageGeneratedButtonArt::ApplyTo(Ref<Transform> host, Ref<Transform> background, Ref<Transform> label,
                                      Ref<Transform> selectedBackground, Ref<Transform> selectedLabel,
                                      const std::string& caption) {
    if (!host) return;
    const bool qualifies = NamesNurturing(caption);
    Ref<ImageGeneratedButtonArt> art = host->GetComponent<ImageGeneratedButtonArt>();
    // A host that has never had a nurturing caption gets no component and is left untouched.
    if (!art && !qualifies) return;
    if (!art) art = host->sceneObject()->AddComponent<ImageGeneratedButtonArt>();
    // Undoing comes first in both cases: a tab whose caption changes from "Nuôi" to something else
    // ends here with its labels back and its overlays off.
    art->Restore();
    if (!qualifies) return;
    const Ref<Sprite> normal = LoadSprite("NurturingNormal");
    const Ref<Sprite> selected = LoadSprite("NurturingSelected");
    // Both pictures are needed. With either one missing the tab keeps the restored look, not a mix
    // of old and new art.
    if (!normal || !selected) return;
    art->SetState(background, label, normal);
    art->SetState(selectedBackground, selectedLabel, selected);
}

void ImageGeneratedButtonArt::Restore() {
    for (const Visibility& record : originalVisibility) {
        if (record.graphic) record.graphic->setEnabled(record.enabled);
    }
    for (const Ref<Image>& overlay : overlays) {
        if (overlay) overlay->setEnabled(false);
    }
}

void ImageGeneratedButtonArt::SetState(Ref<Transform> background, Ref<Transform> label, Ref<Sprite> sprite) {
    if (!background) return;
    HideOriginal(label);
    bool created = false;
    const Ref<Image> overlay = ChildGraphic<Image>(background, kOverlayName, created);
    // An overlay found by name is reused without being listed again, so each one created is
    // entered in `overlays` once.
    if (created) {
        overlay->raycastTarget = false;
        overlays.push_back(overlay);
    }
    overlay->setSprite(sprite);
    overlay->setColor(Color::kWhite);
    overlay->setEnabled(true);
}

void ImageGeneratedButtonArt::HideOriginal(Ref<Transform> node) {
    if (!node) return;
    for (const Ref<Graphic>& graphic : node->GetComponents<Graphic>()) {
        const bool recorded = std::ranges::any_of(originalVisibility,
                                                  [&](const Visibility& record) { return record.graphic == graphic; });
        // Only the first state is kept. If one node serves as both labels, the second visit would
        // otherwise record the graphic as off, and Restore would leave it hidden.
        if (!recorded) originalVisibility.push_back({graphic, graphic->enabled()});
        graphic->setEnabled(false);
    }
}

void LocalizedDateCaption::OnLateUpdate() {
    if (!caption) return;
    for (const Ref<Graphic>& graphic : GetComponentsInChildren<Graphic>(Inactive::Include)) {
        if (graphic != caption) graphic->setEnabled(false);
    }
    PlaceOverflowing(*caption, {0.5f, 0.5f}, {0, 0}, {84, 25});
}

void NurturingTabBinding::ApplyCaption(const std::string& caption) {
    if (lastCaption == caption) return;
    // Recorded before applying, so the same text is not tried again until it changes or the
    // component is enabled anew.
    lastCaption = caption;
    ImageGeneratedButtonArt::ApplyNurturingTabNodes(background, label, selectedBackground, selectedLabel, caption);
}

void NurturingTabBinding::OnEnable() { lastCaption.reset(); }

void NurturingTabBinding::OnLateUpdate() {
    if (!label) return;
    // The text is read whether or not its graphic is on, so a label hidden by the art still
    // reports caption changes.
    if (const Ref<Text> text = label->GetComponent<Text>()) ApplyCaption(text->text());
}

void SponsorCurrencyBinding::OnLateUpdate() {
    if (!unit || !suffix) return;
    for (const Ref<Graphic>& graphic : unit->GetComponents<Graphic>()) graphic->setEnabled(false);
    // The pivot is on the left edge, so the suffix starts 4 units right of its parent's centre and
    // its box runs to 32.
    PlaceOverflowing(*suffix, {0, 0.5f}, {4, 0}, {28, 24});
}

}  // namespace shell
