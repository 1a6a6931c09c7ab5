/*
 * Makes the account overlay's controls: pictures are cut into sprites and cached in one shared
 * state, and labels, inputs and buttons are built on top. FrameOf and WholeOf work out an area and
 * a cache key, and Cut checks the area and makes the sprite. Input and MakeButton first give a
 * control plain colours and an outline; CompactInput and ClassicButton then replace these with
 * pictures, so they need a control that was built that way. ClearView tears a screen down and
 * raises viewVersion, by which a waiting routine can tell that its screen is gone.
 */
#include <fmt/core.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/rect_transform.h"
#include "platform/content/resources.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/input_field.h"
#include "platform/controls/outline.h"
#include "platform/core/log.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/texture.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"
#include "shell/account/account_overlay.h"
#include "shell/art/crisp_text.h"

// The controls that the account overlay's screens are built from.
namespace keln::shell {

using namespace platform;

namespace overlay {

// Made on first use and shared by the overlay's screens, so the sprite cache and the list of
// reported pictures outlive a ClearView.
OverlayState& Overlay() {
    static OverlayState state;
    return state;
}

Ref<PixelTexture> Picture(const std::string& name, bool required) {
    const std::string path = kPictureFolder + name;
    const Ref<PixelTexture> texture = Resources::Load<PixelTexture>(path);
    // The insert succeeds once for a path, so a missing picture is logged a single time however
    // often it is asked for. An optional picture is neither logged nor recorded.
    if (!texture && required && Overlay().missing.insert(path).second)
        Log::Warning(fmt::format("The picture {} is missing", path));
    return texture;
}

// The cache looks at the key alone, so the key must tell apart different areas of one picture. A
// failed cut leaves the entry null, and the next call tries again.
Ref<Sprite> Cut(const std::string& name, Rect area, const std::string& key) {
    Ref<Sprite>& cached = Overlay().classicSprites[key];
    if (cached) return cached;
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // An area that sticks out of the picture is refused as a whole instead of being clipped, and
    // reported once for its key.
    if (area.x < 0 || area.y < 0 || area.xMax() > whole.width || area.yMax() > whole.height) {
        if (Overlay().missing.insert(key).second) Log::Warning(fmt::format("The picture {} is too small", name));
        return nullptr;
    }
    cached = Create<Sprite>(texture, SpriteLayout{.textureRect = area});
    return cached;
}

Ref<Sprite> FrameOf(const std::string& name, int width, int height, int frame) {
    const std::string key = fmt::format("{}{}/{}/{}/{}", kPictureFolder, name, width, height, frame);
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    // Frames are stacked from the top down while the sprite's y counts from the bottom. In a
    // picture 90 high with frames of 30, frame 0 starts at y = 60 and frame 2 at 0; frame 3 would
    // give -30, which Cut refuses.
    const float y = static_cast<float>(texture->height() - height * (frame + 1));
    return Cut(name, Rect(0, y, static_cast<float>(width), static_cast<float>(height)), key);
}

Ref<Sprite> WholeOf(const std::string& name) {
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    // The key is the bare path, which cannot clash with FrameOf's keys for the same picture, as
    // those add the size and frame.
    return Cut(name, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
               kPictureFolder + name);
}

// `target` decides whether the image catches the pointer; decoration passes false so that it does
// not cover the controls beneath.
Ref<Image> ImageOn(Ref<RectTransform> rect, Color colour, bool target) {
    const Ref<Image> image = rect->sceneObject()->AddComponent<Image>();
    image->setColor(colour);
    image->raycastTarget = target;
    return image;
}

void AddOutline(Ref<RectTransform> rect, Color colour) {
    const Ref<Outline> outline = rect->sceneObject()->AddComponent<Outline>();
    outline->setEffectColor(colour);
    outline->setEffectDistance({1, -1});
}

void RemoveOutline(SceneObject& object) {
    if (const Ref<Outline> outline = object.GetComponent<Outline>()) DestroyImmediate(outline);
}

// Anchor and pivot share one point, so a position is measured from that point of the parent to the
// same point of the rectangle.
void AnchorAt(Ref<RectTransform> rect, Vector2 anchor) {
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot(anchor);
}

}  // namespace overlay

using namespace overlay;

namespace {

constexpr Color kLabelColour{0.94f, 0.89f, 0.73f, 1};

}  // namespace

// Inside this class the name Rect finds this method and hides the platform's Rect type, which must
// be written with its namespace there.
Ref<RectTransform> AccountLoginUI::Rect(const std::string& name, Ref<Transform> parent, Vector2 position,
                                        Vector2 size) {
    const Ref<RectTransform> rect = RectTransform::Create(name, parent);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return rect;
}

// Uses the overlay's font, so LoadFont must have run. The label ignores the pointer, leaving
// clicks to the control it lies on.
Ref<Text> AccountLoginUI::Label(const std::string& name, Ref<Transform> parent, Vector2 position, Vector2 size,
                                const std::string& text, int fontSize) {
    // Crisp, since the panel is shown up to one and a half times its size on large screens.
    const Ref<Text> label = Rect(name, parent, position, size)->sceneObject()->AddComponent<::shell::CrispText>();
    label->setFont(font);
    // Markup in a text, such as a message from the account service, is shown as plain characters.
    label->setRichText(false);
    label->setColor(kLabelColour);
    label->setAlignment(TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    label->setFontSize(fontSize);
    label->setText(text);
    return label;
}

Ref<InputField> AccountLoginUI::Input(const std::string& name, Ref<Transform> parent, Vector2 position, bool masked) {
    const Ref<RectTransform> rect = Rect(name, parent, position, {370, 47});
    // The background takes the pointer for the whole field, since the two labels inside it ignore
    // it.
    ImageOn(rect, {0.025f, 0.022f, 0.018f, 0.96f}, true);
    AddOutline(rect, {0.54f, 0.45f, 0.28f, 0.7f});
    const Ref<InputField> field = rect->sceneObject()->AddComponent<InputField>();
    const Ref<Text> text = Label("Text", rect, {}, {344, 39}, "", 18);
    text->setColor({1, 0.96f, 0.86f, 1});
    text->setAlignment(TextAnchor::MiddleLeft);
    // `masked` picks the prompt as well as the hidden typing: a password prompt or an account
    // prompt. A field with another purpose must replace the text afterwards.
    const Ref<Text> placeholder =
        Label("Placeholder", rect, {}, {344, 39}, masked ? "Nhập mật khẩu" : "Nhập tài khoản", 16);
    placeholder->setColor({0.57f, 0.54f, 0.46f, 1});
    placeholder->setAlignment(TextAnchor::MiddleLeft);
    field->setLabel(text);
    field->setPlaceholder(placeholder);
    field->keyboard = KeyboardKind::AsciiCapable;
    field->setMasked(masked);
    field->selectionColor = {0.65f, 0.48f, 0.17f, 0.5f};
    field->caretColor = {1, 0.85f, 0.42f, 1};
    field->caretWidth = 2;
    return field;
}

Ref<Button> AccountLoginUI::MakeButton(const std::string& name, Ref<Transform> parent, Vector2 position, Vector2 size,
                                       const std::string& caption, Delegate<void()> action, Ref<Text>* label) {
    const Ref<RectTransform> rect = Rect(name, parent, position, size);
    ImageOn(rect, {0.31f, 0.24f, 0.13f, 1}, true);
    AddOutline(rect, {0.66f, 0.55f, 0.32f, 0.8f});
    const Ref<Button> button = rect->sceneObject()->AddComponent<Button>();
    button->onClick.AddListener(action);
    // The child's name is part of the contract: the form looks captions up by paths that end in
    // "/Label". `label` may be null when the caller has no use for the text.
    const Ref<Text> text = Label("Label", rect, {}, size, caption, 17);
    if (label) *label = text;
    return button;
}

// Frame 0 is the resting look, frame 1 serves both hover and press, and the last frame is the
// disabled look. With 3 frames these are 0, 1 and 2.
void AccountLoginUI::ClassicButton(Ref<Button> button, const std::string& picture, int frameWidth, int frameHeight,
                                   int frames) {
    SceneObject& object = *button->sceneObject();
    RemoveOutline(object);
    const Ref<Image> image = object.GetComponent<Image>();
    // The image's colour tints its sprite, so the plain button's brown must give way to white for
    // the picture to show its own colours.
    image->setColor(Color::kWhite);
    image->setSprite(FrameOf(picture, frameWidth, frameHeight, 0));
    const Ref<Sprite> lit = FrameOf(picture, frameWidth, frameHeight, 1);
    button->setTransition(Transition::SpriteSwap);
    button->setSprites(
        {.highlighted = lit, .pressed = lit, .disabled = FrameOf(picture, frameWidth, frameHeight, frames - 1)});
}

void AccountLoginUI::CompactInput(Ref<InputField> input) {
    SceneObject& object = *input->sceneObject();
    RemoveOutline(object);
    const Ref<Image> image = object.GetComponent<Image>();
    image->setColor(Color::kWhite);
    image->setSprite(FrameOf("classic-input", 156, 23, 0));
    // Text and placeholder shrink alike, to 140 by 16, which fits within the 156 by 23 picture;
    // otherwise the prompt and the typed text would not line up.
    for (const Ref<Graphic> label : {Ref<Graphic>(input->label()), input->placeholder()}) {
        const Ref<RectTransform> rect = label->rectTransform();
        rect->setAnchoredPosition({});
        rect->setSizeDelta({140, 16});
        label.As<Text>()->setFontSize(10);
    }
}

void AccountLoginUI::SkinFrame(Ref<RectTransform> panel) {
    OverlayState& state = Overlay();
    if (!state.frameSprite) {
        const Ref<PixelTexture> texture = Picture("frame", false);
        // The frame is optional: without its picture the panel gets no image and its controls
        // still work. The sprite stays unset, so the next form tries again.
        if (!texture) return;
        state.frameSprite =
            Create<Sprite>(texture, SpriteLayout{.textureRect = {0, 0, static_cast<float>(texture->width()),
                                                                 static_cast<float>(texture->height())},
                                                 .pixelsPerUnit = 100,
                                                 .border = {42, 48, 44, 62}});
    }
    const Ref<Image> image = ImageOn(panel, Color::kWhite, true);
    image->setSprite(state.frameSprite);
    image->setType(ImageType::Simple);
    image->setPreserveAspect(true);
}

void AccountLoginUI::AddClassicLogo() {
    const Ref<Image> logo = ImageOn(Rect("Logo", transform(), {0, 264}, {256, 128}), Color::kWhite, false);
    logo->setSprite(FrameOf("classic-logo", 106, 49, 0));
    logo->setPreserveAspect(true);
}

void AccountLoginUI::AddMenuButton(Delegate<void()> action) {
    Ref<Text> caption;
    const Ref<Button> menu = MakeButton("Menu", transform(), {30, 52}, {54, 30}, "", std::move(action), &caption);
    AnchorAt(menu->sceneObject()->transform().As<RectTransform>(), {0, 0});
    // MakeButton makes a caption in any case; it is switched off so that only the picture shows.
    caption->sceneObject()->SetActive(false);
    ClassicButton(menu, "classic-menu", 54, 30, 3);
}

void AccountLoginUI::ClearView() {
    // Raised for each teardown, so a routine that kept the old number knows that the controls it
    // started with are gone.
    ++viewVersion;
    // The loop ends only because DestroyImmediate takes the child out at once; a deferred destroy
    // would leave the count unchanged and loop forever.
    const Ref<Transform> root = transform();
    while (root->childCount() > 0) DestroyImmediate(root->GetChild(root->childCount() - 1)->sceneObject());
    activePanel = {};
}

void AccountLoginUI::SetUpCanvas() {
    SceneObject& object = *sceneObject();
    Ref<Canvas> canvas = object.GetComponent<Canvas>();
    // Components already on the object are reused, because ClearView removes its children but not
    // these, and a later screen comes through here again.
    if (!canvas) canvas = object.AddComponent<Canvas>();
    canvas->setRenderMode(RenderMode::Overlay);
    canvas->sortingOrder = 32000;
    Ref<CanvasScaler> scaler = object.GetComponent<CanvasScaler>();
    if (!scaler) scaler = object.AddComponent<CanvasScaler>();
    scaler->setScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1024, 768});
    // 1 scales by height alone: a screen 1152 high shows the 768 layout at one and a half times,
    // whatever its width.
    scaler->setMatchWidthOrHeight(1);
    if (!object.GetComponent<CanvasRaycaster>()) object.AddComponent<CanvasRaycaster>();
    // Without an event system no click or key would reach the controls, but one that exists is
    // kept.
    if (!EventSystem::current()) SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void AccountLoginUI::LoadFont() {
    if (!font) font = Font::BuiltIn();
}

void AccountLoginUI::SetMessage(const std::string& text) {
    if (message) message->setText(text);
}

}  // namespace keln::shell
