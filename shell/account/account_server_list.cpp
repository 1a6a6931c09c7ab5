#include <algorithm>
#include <charconv>

#include "platform/canvas/mask.h"
#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/scroll_view.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"
#include "shell/account/account_overlay.h"

// The server lists of the account overlay: the pre-login one read from the service, the post-login one given by
// script code, and the menu box beside them.
namespace keln::shell {

using namespace platform;
using namespace overlay;

namespace {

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

std::optional<int32_t> ParseId(std::string_view text) {
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

}  // namespace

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

    AddMenuButton(Delegate<void()>(Ref<Object>(this), [this] { ShowClassicMenu(); }));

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
        Complete(taken, id);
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

}  // namespace keln::shell
