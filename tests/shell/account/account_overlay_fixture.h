#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/controls/input_field.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/graphics/screen.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"
#include "shell/register_types.h"
#include "tests/shell/process_state.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/loopback_server.h"
#include "tests/support/player_input.h"
#include "tests/support/temp_folder.h"

namespace keln::shell {

/// Runs frames until the condition holds; replies come on other threads.
template <class Condition>
void RunUntil(Condition condition) {
    for (int frame = 0; frame < 2000 && !condition(); ++frame) {
        support::RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(condition());
}

/// Logged in with that token again, or logged out as at the start of the process, without telling the service.
inline void RestoreLogin(const std::string& token) {
    if (!token.empty()) return AccountLoginUI::SetAccessToken(token);
    AccountLoginUI::Logout();
    if (const auto carrier = platform::SceneObject::Find("AccountLogoutRequest")) platform::DestroyImmediate(carrier);
}

/// The sample's pictures of the overlay, as the application's resources.
inline support::BundleEntries OverlayPictures() {
    support::BundleEntries entries;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KELN_SOURCE_FOLDER) + "/sample/resources/VelkoLogin")) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        entries["VelkoLogin/" + entry.path().filename().string()] = bytes.str();
    }
    return entries;
}

/// A client with the overlay's pictures, a screen, and an account service on loopback TLS that answers as told.
class AccountOverlayTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        RegisterShellTypes();
        packed.Write("resources.bundle", support::BundleBytes(Pictures(), "resources"));
        platform::Http::SetExtraCaFile(certificate.file());
        platform::Screen::SetSize(1024, 768);
        platform::Screen::SetSafeArea({0, 0, 1024, 768});
        platform::Engine::Start([] {});
        platform::Preferences::SetString(kAccountUrlKey, "https://localhost:" + std::to_string(server.port()));
    }

    void TearDown() override {
        platform::InjectInput::MouseMove({0, 0});
        platform::InjectInput::ScreenKeyboard(false, {});
        // The overlay and the login are the process's.
        if (overlay()) platform::DestroyImmediate(overlay()->sceneObject());
        RestoreLogin(accessToken_);
        // The chosen server is the process's; none was chosen at its start.
        AccountLoginUI::ConsumeSelectedLoginServer();
    }

public:
    static platform::Ref<AccountLoginUI> overlay() { return AccountLoginUI::instance(); }

    /// A control of the overlay by its path below the overlay's root, or none.
    static platform::Ref<platform::RectTransform> Part(std::string_view path) {
        if (!overlay()) return {};
        const platform::Ref<platform::Transform> found = overlay()->transform()->Find(path);
        return found ? found.As<platform::RectTransform>() : platform::Ref<platform::RectTransform>();
    }

    static std::string TextOf(std::string_view path) {
        const auto part = Part(path);
        if (!part) return "<none>";
        const auto text = part->sceneObject()->GetComponent<platform::Text>();
        return text ? text->text() : "<no text>";
    }

    /// The screen point at the centre of a control.
    static platform::Vector2 CentreOf(std::string_view path) {
        const auto part = Part(path);
        EXPECT_TRUE(part) << path;
        if (!part) return {};
        const auto corners = part->GetWorldCorners();
        return ((corners[0] + corners[2]) / 2).xy();
    }

    static void Click(std::string_view path) { support::ClickAt(CentreOf(path)); }

    /// Clicks a field and types into it.
    static void Type(std::string_view path, std::string_view text) {
        Click(path);
        support::TypeText(text);
    }

protected:
    /// The application's resources.
    virtual support::BundleEntries Pictures() const { return OverlayPictures(); }

    void OpenOnList(std::string list) {
        server.Serve("/auth/servers", std::move(list));
        AccountLoginUI::Open([this](std::string body) { logins.push_back(std::move(body)); });
        RunUntil([] { return bool(Part("ServerForm/ServerGroup")); });
    }

    const StartUndone startUndone;
    const OpenedBundles bundles;
    ProcessFolder data = ProcessFolder::Persistent();
    ProcessFolder packed = ProcessFolder::Packed();
    ForgottenPreferences preferences{{kAccountUrlKey, SavedPassword, SavedPasswordOwner, kLastLoginAccountKey}};
    support::TestCertificate certificate;
    support::LoopbackServer server{certificate};
    std::vector<std::string> logins;

private:
    const std::string accessToken_ = AccountLoginUI::AccessToken();
};

}  // namespace keln::shell
