#include "shell/account/account_login_ui.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/input_field.h"
#include "platform/core/log.h"
#include "platform/graphics/screen.h"
#include "platform/input/input.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "shell/account/account_overlay.h"

namespace keln::shell {

using namespace platform;
using namespace overlay;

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

// Every frame.

void AccountLoginUI::OnUpdate() {
    if (IsOverlay()) ReadKeys();
}

void AccountLoginUI::OnLateUpdate() {
    if (IsOverlay()) FitToScreen();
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
