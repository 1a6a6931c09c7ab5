#include "shell/account/account_login_ui.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/mask.h"
#include "platform/canvas/rect_transform.h"
#include "platform/content/resources.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/input_field.h"
#include "platform/controls/outline.h"
#include "platform/controls/scroll_view.h"
#include "platform/controls/toggle.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/device/preferences.h"
#include "platform/graphics/screen.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/texture.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "platform/text/font.h"
#include "platform/text/text.h"

namespace keln::shell {

using namespace platform;

namespace {

constexpr char kPictureFolder[] = "VelkoLogin/";
constexpr char kDefaultServerName[] = "ZU Mobile";
constexpr Color kLabelColour{0.94f, 0.89f, 0.73f, 1};
constexpr Color kClear{1, 1, 1, 0};

struct OverlayState {
    Ref<AccountLoginUI> instance;
    int32_t selectedLoginServer = 0;
    std::string selectedLoginName = kDefaultServerName;
    /// Absent until a pre-login list was read in this process.
    std::optional<std::set<int32_t>> readyServers;
    std::map<std::string, Ref<Sprite>> classicSprites;
    Ref<Sprite> frameSprite;
    /// The pictures found missing, each warned of once.
    std::set<std::string> missing;
};

OverlayState& Overlay() {
    static OverlayState state;
    return state;
}

Ref<PixelTexture> Picture(const std::string& name, bool required) {
    const std::string path = kPictureFolder + name;
    const Ref<PixelTexture> texture = Resources::Load<PixelTexture>(path);
    if (!texture && required && Overlay().missing.insert(path).second)
        Log::Warning(fmt::format("The picture {} is missing", path));
    return texture;
}

/// A cut-out of a picture, in pixels from its lower left corner, with its pivot in the centre; cached for the process.
Ref<Sprite> Cut(const std::string& name, Rect area, const std::string& key) {
    Ref<Sprite>& cached = Overlay().classicSprites[key];
    if (cached) return cached;
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (area.x < 0 || area.y < 0 || area.xMax() > whole.width || area.yMax() > whole.height) {
        if (Overlay().missing.insert(key).second) Log::Warning(fmt::format("The picture {} is too small", name));
        return nullptr;
    }
    cached = Create<Sprite>(texture, SpriteLayout{.textureRect = area});
    return cached;
}

/// Frame k of a picture of w×h frames stacked from the top.
Ref<Sprite> FrameOf(const std::string& name, int width, int height, int frame) {
    const std::string key = fmt::format("{}{}/{}/{}/{}", kPictureFolder, name, width, height, frame);
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    const float y = static_cast<float>(texture->height() - height * (frame + 1));
    return Cut(name, Rect(0, y, static_cast<float>(width), static_cast<float>(height)), key);
}

Ref<Sprite> WholeOf(const std::string& name) {
    const Ref<PixelTexture> texture = Picture(name, true);
    if (!texture) return nullptr;
    return Cut(name, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
               kPictureFolder + name);
}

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

void AnchorAt(Ref<RectTransform> rect, Vector2 anchor) {
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot(anchor);
}

/// Names such as "12服" are the service's own; players see the id instead.
bool IsNumberedName(std::string_view name) {
    constexpr std::string_view kServerSign = "服";
    if (!name.ends_with(kServerSign) || name.size() == kServerSign.size()) return false;
    name.remove_suffix(kServerSign.size());
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string StatusText(int32_t status) {
    if (status == 3) return "Bảo trì";
    if (status == 2) return "Đầy";
    return "Chưa đầy";
}

bool IsAccountCharacter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsAccountName(std::string_view name) {
    return name.size() >= 6 && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsAccountCharacter(static_cast<uint8_t>(c)); });
}

std::optional<int32_t> ParseId(std::string_view text) {
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

void Invoke(const AccountCompletion& completion, std::string text) {
    if (completion) Log::Guard({}, [&] { completion(std::move(text)); });
}

}  // namespace

Ref<AccountLoginUI> AccountLoginUI::instance() { return Overlay().instance; }

int32_t AccountLoginUI::SelectedLoginServer() { return Overlay().selectedLoginServer; }

int32_t AccountLoginUI::ConsumeSelectedLoginServer() { return std::exchange(Overlay().selectedLoginServer, 0); }

void AccountLoginUI::Open(AccountCompletion completion) {
    Close();
    const Ref<RectTransform> root = RectTransform::Create("AccountLoginUI");
    const Ref<AccountLoginUI> overlay = root->sceneObject()->AddComponent<AccountLoginUI>();
    Overlay().instance = overlay;
    overlay->callback = std::move(completion);
    overlay->beforeLogin = true;
    Overlay().selectedLoginServer = 0;
    overlay->StartRoutine(overlay->LoadServers());
}

void AccountLoginUI::OpenServers(const std::string& json, int32_t currentServer, AccountCompletion completion) {
    std::optional<ServerChoices> choices;
    try {
        choices = ParseRecord<ServerChoices>(json);
    } catch (const Error& error) {
        Log::Warning(fmt::format("The server list to show is not JSON: {}", error.what()));
    }
    Close();
    // Nothing to choose from: no overlay at all, rather than one that blocks the screen with no way out.
    if (!choices) return;
    const Ref<RectTransform> root = RectTransform::Create("VelkoServerSelect");
    const Ref<AccountLoginUI> overlay = root->sceneObject()->AddComponent<AccountLoginUI>();
    Overlay().instance = overlay;
    overlay->serverCallback = std::move(completion);
    overlay->selectedServer = currentServer;
    overlay->beforeLogin = false;
    overlay->BuildServers(choices->items.value_or(std::vector<ServerChoice>{}));
}

void AccountLoginUI::Close() {
    const Ref<AccountLoginUI> overlay = std::exchange(Overlay().instance, {});
    if (!overlay) return;
    overlay->callback = {};
    overlay->serverCallback = {};
    Destroy(overlay->sceneObject());
}

void AccountLoginUI::CloseServers() {
    const Ref<AccountLoginUI> overlay = Overlay().instance;
    if (overlay && overlay->serverMode) Close();
}

AccountLoginUI::~AccountLoginUI() = default;

bool AccountLoginUI::IsOverlay() const { return Overlay().instance.get() == this; }

void AccountLoginUI::OnDestroy() {
    EmptyPasswords();
    if (activeAuthRequest) activeAuthRequest->Abort();
    activeAuthRequest.reset();
    if (IsOverlay()) Overlay().instance = {};
}

void AccountLoginUI::EmptyPasswords() {
    if (password) password->setText("");
    if (confirmation) confirmation->setText("");
}

// The controls.

Ref<RectTransform> AccountLoginUI::Rect(const std::string& name, Ref<Transform> parent, Vector2 position,
                                        Vector2 size) {
    const Ref<RectTransform> rect = RectTransform::Create(name, parent);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return rect;
}

Ref<Text> AccountLoginUI::Label(const std::string& name, Ref<Transform> parent, Vector2 position, Vector2 size,
                                const std::string& text, int fontSize) {
    const Ref<Text> label = Rect(name, parent, position, size)->sceneObject()->AddComponent<Text>();
    label->setFont(font);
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
    ImageOn(rect, {0.025f, 0.022f, 0.018f, 0.96f}, true);
    AddOutline(rect, {0.54f, 0.45f, 0.28f, 0.7f});
    const Ref<InputField> field = rect->sceneObject()->AddComponent<InputField>();
    const Ref<Text> text = Label("Text", rect, {}, {344, 39}, "", 18);
    text->setColor({1, 0.96f, 0.86f, 1});
    text->setAlignment(TextAnchor::MiddleLeft);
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
    const Ref<Text> text = Label("Label", rect, {}, size, caption, 17);
    if (label) *label = text;
    return button;
}

void AccountLoginUI::ClassicButton(Ref<Button> button, const std::string& picture, int frameWidth, int frameHeight,
                                   int frames) {
    SceneObject& object = *button->sceneObject();
    RemoveOutline(object);
    const Ref<Image> image = object.GetComponent<Image>();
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

void AccountLoginUI::ClearView() {
    ++viewVersion;
    const Ref<Transform> root = transform();
    while (root->childCount() > 0) DestroyImmediate(root->GetChild(root->childCount() - 1)->sceneObject());
    activePanel = {};
}

void AccountLoginUI::SetUpCanvas() {
    SceneObject& object = *sceneObject();
    Ref<Canvas> canvas = object.GetComponent<Canvas>();
    if (!canvas) canvas = object.AddComponent<Canvas>();
    canvas->setRenderMode(RenderMode::Overlay);
    canvas->sortingOrder = 32000;
    Ref<CanvasScaler> scaler = object.GetComponent<CanvasScaler>();
    if (!scaler) scaler = object.AddComponent<CanvasScaler>();
    scaler->setScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1024, 768});
    scaler->setMatchWidthOrHeight(1);
    if (!object.GetComponent<CanvasRaycaster>()) object.AddComponent<CanvasRaycaster>();
    if (!EventSystem::current()) SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void AccountLoginUI::LoadFont() {
    if (!font) font = Font::BuiltIn();
}

void AccountLoginUI::SetMessage(const std::string& text) {
    if (message) message->setText(text);
}

// The server lists.

Routine AccountLoginUI::LoadServers() {
    ClearView();
    LoadFont();
    SetUpCanvas();
    serverMode = true;
    sceneObject()->setName("VelkoServerSelect");
    const Ref<RectTransform> panel = Rect("ServerForm", transform(), {}, {480, 360});
    activePanel = panel;
    const Ref<Text> line = Label("Message", panel, {}, {380, 50}, "Đang tải máy chủ…", 13);
    const int32_t version = viewVersion;
    const std::shared_ptr<HttpRequest> request = Fetch("/auth/servers");
    request->Send();
    co_yield Wait::Until(request);
    if (version != viewVersion || !line) co_return;
    if (!request->succeeded()) {
        line->setText("Không tải được máy chủ. Thử lại.");
        MakeButton("Retry", panel, {0, -50}, {90, 30}, "Thử lại",
                   Delegate<void()>(Ref<Object>(this), [this] { StartRoutine(LoadServers()); }));
        co_return;
    }
    std::optional<ServerChoices> list;
    try {
        list = ParseRecord<ServerChoices>(request->text());
    } catch (const Error&) {
    }
    if (!list) {
        line->setText("Danh sách máy chủ không hợp lệ");
        co_return;
    }
    publicChoices = list->items.value_or(std::vector<ServerChoice>{});
    std::set<int32_t> ids;
    for (const ServerChoice& choice : publicChoices) ids.insert(choice.id);
    Overlay().readyServers = std::move(ids);
    ClearView();
    BuildServers(publicChoices);
}

void AccountLoginUI::BuildServers(std::vector<ServerChoice> choices) {
    const std::optional<std::set<int32_t>>& ready = Overlay().readyServers;
    if (!beforeLogin && ready)
        std::erase_if(choices, [&](const ServerChoice& choice) { return !ready->contains(choice.id); });
    serverMode = true;
    sceneObject()->setName("VelkoServerSelect");
    LoadFont();
    SetUpCanvas();
    const Ref<RectTransform> panel = Rect("ServerForm", transform(), {}, {480, 400});
    activePanel = panel;
    AddClassicLogo();

    ImageOn(Rect("GroupDecoration", panel, {-209, 68.5f}, {68, 95}), Color::kWhite, false)
        ->setSprite(Cut("server-decor", {0, 0, 68, 95}, "VelkoLogin/server-decor/decoration"));
    Ref<Text> groupLabel;
    const Ref<Button> group = MakeButton("ServerGroup", panel, {-181, 84}, {108, 26}, "[ZU Mobile]", {}, &groupLabel);
    groupLabel->setFontSize(10);
    groupLabel->setColor(Color::kWhite);
    ClassicButton(group, "classic-groups", 108, 26, 4);
    const Ref<RectTransform> arrow = Rect("GroupArrow", panel, {-116.5f, 84.5f}, {23, 29});
    ImageOn(arrow, Color::kWhite, false)
        ->setSprite(Cut("server-decor", {136, 66, 23, 29}, "VelkoLogin/server-decor/arrow"));

    const int count = static_cast<int>(choices.size());
    const float height = static_cast<float>(std::clamp(count, 1, 16) * 26);
    const Ref<RectTransform> viewport = Rect("ServerViewport", panel, {0.5f, 97 - height / 2}, {193, height});
    viewport->sceneObject()->AddComponent<RectMask>();
    ImageOn(viewport, kClear, true);
    const Ref<RectTransform> rows = Rect("ServerRows", viewport, {}, {193, static_cast<float>(count) * 26});
    AnchorAt(rows, {0.5f, 1});
    const Ref<ScrollView> scroll = viewport->sceneObject()->AddComponent<ScrollView>();
    scroll->content = rows;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->vertical = count > 16;
    scroll->edges = ScrollEdges::Clamped;
    for (int i = 0; i < count; ++i) {
        const ServerChoice& choice = choices[i];
        const std::string id = std::to_string(choice.id);
        const std::string name = IsNumberedName(choice.name) ? "Server " + id : choice.name;
        Ref<Text> label;
        const Ref<Button> row = MakeButton(
            "Server_" + id, rows, {0, -26.0f * i - 13}, {193, 26}, name + " (" + StatusText(choice.status) + ")",
            Delegate<void()>(Ref<Object>(this), [this, id] { FinishServer(id); }), &label);
        const Ref<RectTransform> rowRect = row->sceneObject()->transform().As<RectTransform>();
        rowRect->setAnchorMin({0.5f, 1});
        rowRect->setAnchorMax({0.5f, 1});
        ClassicButton(row, "server-bars", 193, 26, 3);
        row->setInteractable(choice.status != 2 && choice.status != 3);
        label->rectTransform()->setSizeDelta({183, 16});
        label->rectTransform()->setAnchoredPosition({0, 3});
        label->setFontSize(10);
        label->setColor(Color::kWhite);
    }
    if (count == 0) Label("NoServers", viewport, {}, {193, 26}, "Chưa có máy chủ mở", 10);

    Ref<Text> menuLabel;
    const Ref<Button> menu = MakeButton("Menu", transform(), {30, 52}, {54, 30}, "",
                                        Delegate<void()>(Ref<Object>(this), [this] { ShowClassicMenu(); }), &menuLabel);
    AnchorAt(menu->sceneObject()->transform().As<RectTransform>(), {0, 0});
    menuLabel->sceneObject()->SetActive(false);
    ClassicButton(menu, "classic-menu", 54, 30, 3);

    viewport->sceneObject()->SetActive(false);
    arrow->sceneObject()->SetActive(false);
    const Ref<SceneObject> viewportObject = viewport->sceneObject(), arrowObject = arrow->sceneObject();
    group->onClick.AddListener(Delegate<void()>(Ref<Object>(this), [this, group, viewportObject, arrowObject] {
        OpenGroup(group, viewportObject, arrowObject);
    }));
    if (classicGroupOpen || !beforeLogin) OpenGroup(group, viewportObject, arrowObject);
}

void AccountLoginUI::OpenGroup(Ref<Button> group, Ref<SceneObject> viewport, Ref<SceneObject> arrow) {
    if (!group || !viewport || !arrow) return;
    classicGroupOpen = true;
    const Ref<Sprite> opened = FrameOf("classic-groups", 108, 26, 3);
    group->sceneObject()->GetComponent<Image>()->setSprite(opened);
    group->setSprites({.highlighted = opened, .pressed = opened, .disabled = group->sprites().disabled});
    viewport->SetActive(true);
    arrow->SetActive(true);
}

void AccountLoginUI::FinishServer(const std::string& id) {
    if (!beforeLogin) {
        const AccountCompletion taken = std::exchange(serverCallback, {});
        Close();
        Invoke(taken, id);
        return;
    }
    const std::optional<int32_t> number = ParseId(id);
    if (!number) return;
    const auto chosen = std::find_if(publicChoices.begin(), publicChoices.end(),
                                     [&](const ServerChoice& choice) { return choice.id == *number; });
    if (chosen == publicChoices.end()) return;
    Overlay().selectedLoginServer = chosen->id;
    Overlay().selectedLoginName = chosen->name;
    serverMode = false;
    ClearView();
    Build();
}

void AccountLoginUI::ShowClassicMenu() {
    if (const Ref<Transform> open = transform()->Find("ClassicMenu")) {
        DestroyImmediate(open->sceneObject());
        return;
    }
    const Ref<RectTransform> box = Rect("ClassicMenu", transform(), {}, {354, 113});
    ImageOn(box, Color::kWhite, true)->setSprite(WholeOf("message"));
    const auto entry = [&](const char* name, Vector2 position, const char* caption, auto action) {
        Ref<Text> label;
        MakeButton(name, box, position, {108, 26}, caption, Delegate<void()>(Ref<Object>(this), action), &label);
        label->setFontSize(10);
    };
    if (beforeLogin) {
        entry("RegisterMenu", {-70, 0}, "Đăng ký", [this] {
            Overlay().selectedLoginServer = 0;
            Overlay().selectedLoginName = kDefaultServerName;
            ClearView();
            Build();
            SwitchMode();
        });
        entry("RefreshMenu", {70, 0}, "Tải lại server", [this] { StartRoutine(LoadServers()); });
    } else {
        entry("LogoutMenu", {0, 0}, "Đổi tài khoản", [this] {
            Logout();
            FinishServer("");
        });
    }
}

// The login form.

void AccountLoginUI::Build() {
    serverMode = false;
    registering = false;
    busy = false;
    LoadFont();
    sceneObject()->setName("AccountLoginUI");
    SetUpCanvas();
    AddClassicLogo();
    const Ref<RectTransform> backdrop = Rect("Backdrop", transform(), {}, {});
    backdrop->StretchToParent();
    ImageOn(backdrop, kClear, true);
    const Ref<RectTransform> panel = Rect("Form", transform(), {}, {329, 245});
    activePanel = panel;
    SkinFrame(panel);
    Ref<Text> menuLabel;
    const Ref<Button> menu = MakeButton("Menu", transform(), {30, 52}, {54, 30}, "",
                                        Delegate<void()>(Ref<Object>(this), [this] { BackToServers(); }), &menuLabel);
    AnchorAt(menu->sceneObject()->transform().As<RectTransform>(), {0, 0});
    menuLabel->sceneObject()->SetActive(false);
    ClassicButton(menu, "classic-menu", 54, 30, 3);

    const auto self = [this](auto action) { return Delegate<void()>(Ref<Object>(this), action); };
    title = Label("Title", panel, {}, {}, "", 11);
    Label("AccountLabel", panel, {}, {}, "Tài khoản", 10)->setAlignment(TextAnchor::MiddleLeft);
    username = Input("Username", panel, {}, false);
    Label("PasswordLabel", panel, {}, {}, "Mật khẩu", 10)->setAlignment(TextAnchor::MiddleLeft);
    password = Input("Password", panel, {}, true);
    Ref<Text> showLabel;
    const Ref<Button> show =
        MakeButton("ShowPassword", panel, {}, {}, "Hiện", self([this] {
                       if (!password) return;
                       password->setMasked(!password->masked());
                       const Ref<Transform> caption = transform()->Find("Form/ShowPassword/Label");
                       if (caption)
                           caption->sceneObject()->GetComponent<Text>()->setText(password->masked() ? "Hiện" : "Ẩn");
                   }),
                   &showLabel);
    show->sceneObject()->GetComponent<Image>()->setColor({0, 0, 0, 0.7f});
    RemoveOutline(*show->sceneObject());
    showLabel->setFontSize(8);

    const Ref<RectTransform> group = Rect("Confirmation", panel, {}, {});
    confirmationObject = group->sceneObject();
    Label("ConfirmLabel", group, {}, {}, "Nhập lại", 10)->setAlignment(TextAnchor::MiddleLeft);
    confirmation = Input("ConfirmPassword", group, {}, true);
    confirmation->placeholder().As<Text>()->setText("Nhập lại mật khẩu");

    const Ref<RectTransform> remember = Rect("RememberPassword", panel, {}, {});
    rememberPassword = remember->sceneObject()->AddComponent<Toggle>();
    const Ref<RectTransform> box = Rect("Box", remember, {}, {});
    const Ref<Image> boxImage = ImageOn(box, {0.04f, 0.035f, 0.025f, 1}, true);
    AddOutline(box, {0.7f, 0.57f, 0.3f, 1});
    const Ref<Image> check = ImageOn(Rect("Check", box, {}, {8, 8}), {0.9f, 0.76f, 0.44f, 1}, false);
    const Ref<Text> rememberLabel = Label("RememberLabel", remember, {}, {}, "Lưu mật khẩu", 10);
    rememberLabel->setAlignment(TextAnchor::MiddleLeft);
    rememberLabel->raycastTarget = true;
    rememberPassword->setTransition(Transition::None);
    rememberPassword->setTargetGraphic(boxImage);
    rememberPassword->setCheckMark(check);

    submit = MakeButton("Submit", panel, {}, {}, "", self([this] { StartRoutine(Send()); }), &submitLabel);
    submitLabel->sceneObject()->SetActive(false);
    ClassicButton(submit, "classic-ok", 54, 30, 3);
    Ref<Text> cancelLabel;
    const Ref<Button> cancel = MakeButton("Cancel", panel, {}, {}, "", self([this] { BackToServers(); }), &cancelLabel);
    cancelLabel->sceneObject()->SetActive(false);
    ClassicButton(cancel, "classic-cancel", 54, 30, 3);
    switchButton = MakeButton("SwitchMode", panel, {}, {}, "", self([this] { SwitchMode(); }), &switchLabel);
    switchButton->sceneObject()->GetComponent<Image>()->setColor(kClear);
    RemoveOutline(*switchButton->sceneObject());
    switchLabel->setFontSize(9);
    switchLabel->setColor({1, 0.85f, 0.45f, 1});
    message = Label("Message", panel, {}, {}, "", 10);
    message->setColor({1, 0.75f, 0.52f, 1});

    for (const Ref<InputField> field : {username, password, confirmation}) CompactInput(field);
    username->characterLimit = 32;
    username->acceptsCharacter = IsAccountCharacter;
    password->characterLimit = 64;
    confirmation->characterLimit = 64;
    const std::string account = Preferences::GetString(kLastLoginAccountKey);
    username->setText(account);
    const std::string remembered = ReadRemembered(account);
    password->setText(remembered);
    rememberPassword->setIsOn(!remembered.empty());
    username->onValueChanged.AddListener(
        Delegate<void(const std::string&)>(Ref<Object>(this), [this](const std::string&) {
            if (password) password->setText("");
        }));
    rememberPassword->onValueChanged.AddListener(Delegate<void(bool)>(Ref<Object>(this), [](bool on) {
        if (!on) ClearRemembered();
    }));
    confirmationObject->SetActive(false);
    ApplyAccountLayout();

    if (!password->text().empty()) {
        submit->Select();
    } else if (username->text().empty()) {
        username->Select();
        username->Activate();
    } else {
        password->Select();
        password->Activate();
    }
}

void AccountLoginUI::ApplyAccountLayout() {
    const Ref<Transform> panel = activePanel;
    if (!panel || !title) return;
    activePanel->setSizeDelta({329, 245});
    activePanel->setAnchoredPosition({});
    const std::string& name = Overlay().selectedLoginName;
    title->setText(registering ? "Đăng ký · " + name : "[" + name + "]");
    const auto place = [&](const char* path, Vector2 position, Vector2 size) {
        const Ref<Transform> found = panel->Find(path);
        if (!found) return Ref<RectTransform>();
        const Ref<RectTransform> rect = found.As<RectTransform>();
        rect->setAnchoredPosition(position);
        rect->setSizeDelta(size);
        return rect;
    };
    place("Title", {0, 46}, {250, 18});
    place("AccountLabel", {-91, 13}, {72, 18});
    place("Username", {30.5f, 13}, {156, 23});
    place("PasswordLabel", {-91, -12}, {72, 18});
    place("Password", {30.5f, -12}, {156, 23});
    place("ShowPassword", {94, -12}, {22, 21});
    place("ShowPassword/Label", {}, {22, 21});
    place("Confirmation", {0, 8}, {460, 535});
    place("Confirmation/ConfirmLabel", {-91, -45}, {72, 20});
    place("Confirmation/ConfirmPassword", {30.5f, -45}, {156, 23});
    place("RememberPassword", {30.5f, -40}, {156, 16});
    place("RememberPassword/Box", {-70, 0}, {14, 14});
    place("RememberPassword/RememberLabel", {0, 0}, {120, 16});
    place("Submit", {0, -68}, {54, 30});
    place("Cancel", {61, -68}, {54, 30});
    place("SwitchMode", {30.5f, -95}, {190, 18});
    place("SwitchMode/Label", {}, {190, 18});
    place("Message", {0, -142}, {300, 30});
    if (confirmationObject) confirmationObject->SetActive(registering);
    if (rememberPassword) rememberPassword->sceneObject()->SetActive(!registering);
    if (switchLabel) switchLabel->setText(registering ? "Đã có tài khoản? Đăng nhập" : "Chưa có tài khoản? Đăng ký");
}

void AccountLoginUI::SwitchMode() {
    if (busy) return;
    registering = !registering;
    if (confirmationObject) confirmationObject->SetActive(registering);
    EmptyPasswords();
    if (password) password->setMasked(true);
    if (const Ref<Transform> caption = transform()->Find("Form/ShowPassword/Label"))
        caption->sceneObject()->GetComponent<Text>()->setText("Hiện");
    SetMessage("");
    ApplyAccountLayout();
}

void AccountLoginUI::BackToServers() {
    if (activeAuthRequest) activeAuthRequest->Abort();
    activeAuthRequest.reset();
    busy = false;
    EmptyPasswords();
    beforeLogin = true;
    ClearView();
    BuildServers(publicChoices);
}

Routine AccountLoginUI::Send() {
    if (busy || !username || !password) co_return;
    const std::string name(Trim(username->text()));
    const std::string typed = password->text();
    if (!IsAccountName(name)) {
        SetMessage("Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _");
        co_return;
    }
    const size_t units = Utf16Length(typed);
    if (units < 8 || units > 64) {
        SetMessage("Mật khẩu cần 8–64 ký tự");
        co_return;
    }
    if (registering && (!confirmation || confirmation->text() != typed)) {
        SetMessage("Mật khẩu nhập lại chưa khớp");
        co_return;
    }
    busy = true;
    submit->setInteractable(false);
    switchButton->setInteractable(false);
    SetMessage("Đang kết nối…");
    const bool wasRegistering = registering;
    const std::shared_ptr<HttpRequest> request =
        Request(wasRegistering ? "/auth/register" : "/auth/login", ToJson(Credentials{name, typed}).ToString());
    request->Send();
    activeAuthRequest = request;
    const int32_t version = viewVersion;
    co_yield Wait::Until(request);
    if (activeAuthRequest == request) activeAuthRequest.reset();
    if (version != viewVersion) co_return;
    busy = false;
    if (submit) submit->setInteractable(true);
    if (switchButton) switchButton->setInteractable(true);
    const std::string body = request->text();
    if (!request->succeeded()) {
        std::optional<ErrorReply> reply;
        try {
            reply = ParseRecord<ErrorReply>(body);
        } catch (const Error&) {
        }
        SetMessage(reply && !reply->detail.empty() ? reply->detail : "Không kết nối được dịch vụ tài khoản. Thử lại.");
        co_return;
    }
    if (wasRegistering) {
        SwitchMode();
        SetMessage("Đăng ký thành công. Hãy đăng nhập.");
        username->setText(name);
        co_return;
    }
    std::optional<LoginReply> reply;
    try {
        reply = ParseRecord<LoginReply>(body);
    } catch (const Error&) {
    }
    if (!reply || reply->access_token.empty() || reply->open_id.empty()) {
        SetMessage("Phản hồi đăng nhập không hợp lệ");
        co_return;
    }
    SetAccessToken(reply->access_token);
    Preferences::SetString(kLastLoginAccountKey, name);
    SaveRemembered(name, typed);
    Preferences::Save();
    EmptyPasswords();
    const AccountCompletion taken = std::exchange(callback, {});
    Close();
    Invoke(taken, body);
}

// Every frame.

void AccountLoginUI::OnUpdate() {
    if (IsOverlay()) ReadKeys();
}

void AccountLoginUI::OnLateUpdate() {
    if (IsOverlay()) FitToScreen();
}

void AccountLoginUI::ReadKeys() {
    if (serverMode || busy || !username) return;
    const Ref<EventSystem> events = EventSystem::current();
    const Ref<SceneObject> selected = events ? events->selected() : Ref<SceneObject>();
    const auto is = [&](const Ref<InputField>& field) { return field && selected && field->sceneObject() == selected; };
    if (Input::WentDown(Key::Tab)) {
        Ref<InputField> next = username;
        if (is(username)) {
            next = password;
        } else if (is(password) && registering) {
            next = confirmation;
        }
        if (next) {
            next->Select();
            next->Activate();
        }
        return;
    }
    if ((Input::WentDown(Key::Return) || Input::WentDown(Key::KeypadEnter)) &&
        (is(username) || is(password) || is(confirmation)))
        StartRoutine(Send());
}

void AccountLoginUI::FitToScreen() {
    if (!activePanel) return;
    const Ref<RectTransform> root = transform().As<RectTransform>();
    if (!root || root->rect().height <= 0) return;
    const Vector2 screen = Screen::size();
    if (screen.x <= 0 || screen.y <= 0) return;
    platform::Rect area = Screen::safeArea();
    if (Input::screenKeyboardVisible()) {
        const platform::Rect keyboard = Input::screenKeyboardArea();
        if (keyboard.height > 0 && keyboard.yMax() > area.y) {
            const float top = area.yMax();
            area.y = keyboard.yMax();
            area.height = std::max(1.0f, top - area.y);
        }
    }
    const Vector2 size = root->rect().size();
    const Vector2 panel = activePanel->sizeDelta();
    float scale =
        std::min((size.x * area.width / screen.x - 24) / panel.x, (size.y * area.height / screen.y - 24) / panel.y);
    scale = std::max(std::min(scale, serverMode ? 1.45f : 1.5f), 0.35f);
    activePanel->setLocalScale({scale, scale, 1});
    const Vector2 centre = area.center();
    activePanel->setAnchoredPosition({(centre.x / screen.x - 0.5f) * size.x, (centre.y / screen.y - 0.5f) * size.y});
}

}  // namespace keln::shell
