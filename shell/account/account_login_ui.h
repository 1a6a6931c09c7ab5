#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/scene/behaviour.h"
#include "shell/account/account_service.h"

namespace platform {
class Button;
class Font;
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace platform

namespace keln::shell {

/// The account overlay and the client of the operator's account service. Main thread only.
///
/// The class-wide half speaks to the service: it resolves the base address, builds every request, pins the server's
/// certificate when the service is addressed by an IP literal, keeps the access token of the current login, keeps the
/// remembered password encrypted in the preferences and the data patch file for script code. Each public request runs
/// on a temporary object of its own, which the active scene owns: a scene change drops it and its completion.
///
/// An instance on the overlay's object shows the server list, the login form and its registration mode, and hands
/// the login reply back to script code. Instances on the temporary request objects do nothing by themselves.
class AccountLoginUI final : public platform::Behaviour {
public:
    // The account service's client.

    /// The preference "ZuAccountURL" when it is not empty, else the build's default address. Read afresh each time.
    static std::string Endpoint();
    /// "" when nobody is logged in.
    static std::string AccessToken();
    static void SendGateway(std::string json, AccountCompletion completion);
    static void RedeemGift(std::string code, std::string roleId, int32_t serverId, AccountCompletion completion);
    static void PostAuth(std::string route, std::string json, AccountCompletion completion);
    static void FetchPublic(std::string route, AccountCompletion completion);
    static void FetchDataPatch(AccountCompletion completion);
    /// Forgets the token at once, and tells the service without waiting for its answer.
    static void Logout();
    static std::string ReadDataPatch();
    static void SaveDataPatch(const std::string& text);

    /// A POST of the JSON text to the route, not yet sent.
    static std::shared_ptr<platform::HttpRequest> Request(std::string_view route, std::string_view json);
    /// A GET of the route, not yet sent.
    static std::shared_ptr<platform::HttpRequest> Fetch(std::string_view route);
    /// A new pin when `PinnedEndpoint` holds, else none.
    static std::shared_ptr<platform::CertificateHook> Certificate();
    /// Whether the host of `Endpoint` is an IP literal.
    static bool PinnedEndpoint();
    /// SHA-256 of the device's id followed by the build's password-key suffix.
    static std::array<uint8_t, 32> LocalKey();
    /// The remembered password of that account, or "". One that cannot be opened is deleted.
    static std::string ReadRemembered(const std::string& account);
    static void ClearRemembered();
    /// Saves the password when the form's remember toggle is on, and clears the remembered one otherwise.
    void SaveRemembered(const std::string& account, const std::string& password);
    /// Before the first scene: the data patch file lies in the persistent folder.
    static void InitDataPatchFile();
    /// Sets the current token, as a successful login does.
    static void SetAccessToken(std::string token);

    // The overlay.

    /// Closes any overlay and opens the pre-login one: the server list, then the login form. The completion gets the
    /// raw body of the successful login reply, once.
    static void Open(AccountCompletion completion);
    /// Closes any overlay and shows the post-login server list of that `ServerChoices` text. The completion gets the
    /// chosen id as decimal text, or "" when the player changes account.
    static void OpenServers(const std::string& json, int32_t currentServer, AccountCompletion completion);
    static void Close();
    /// `Close`, but only while a server list shows.
    static void CloseServers();
    static int32_t SelectedLoginServer();
    static int32_t ConsumeSelectedLoginServer();
    /// The overlay that is open, or none.
    static platform::Ref<AccountLoginUI> instance();

    bool beforeLogin = false;
    int32_t viewVersion = 0;
    std::shared_ptr<platform::HttpRequest> activeAuthRequest;
    std::vector<ServerChoice> publicChoices;
    bool classicGroupOpen = false;
    bool serverMode = false;
    platform::Ref<platform::RectTransform> activePanel;
    AccountCompletion serverCallback;
    int32_t selectedServer = 0;
    AccountCompletion callback;
    platform::Ref<platform::InputField> username;
    platform::Ref<platform::InputField> password;
    platform::Ref<platform::InputField> confirmation;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> message;
    platform::Ref<platform::Text> submitLabel;
    platform::Ref<platform::Text> switchLabel;
    platform::Ref<platform::SceneObject> confirmationObject;
    platform::Ref<platform::Button> submit;
    platform::Ref<platform::Button> switchButton;
    platform::Ref<platform::Toggle> rememberPassword;
    bool registering = false;
    bool busy = false;
    platform::Ref<platform::Font> font;

    /// What the screens' controls are made of: children centred in their parent, sizes in canvas units.
    platform::Ref<platform::RectTransform> Rect(const std::string& name, platform::Ref<platform::Transform> parent,
                                                platform::Vector2 position, platform::Vector2 size);
    platform::Ref<platform::Text> Label(const std::string& name, platform::Ref<platform::Transform> parent,
                                        platform::Vector2 position, platform::Vector2 size, const std::string& text,
                                        int fontSize);
    platform::Ref<platform::InputField> Input(const std::string& name, platform::Ref<platform::Transform> parent,
                                              platform::Vector2 position, bool masked);
    platform::Ref<platform::Button> MakeButton(const std::string& name, platform::Ref<platform::Transform> parent,
                                               platform::Vector2 position, platform::Vector2 size,
                                               const std::string& caption, platform::Delegate<void()> action,
                                               platform::Ref<platform::Text>* label = nullptr);
    void ClearView();

    /// The steps of the screens; script code need not call them.
    void BuildServers(std::vector<ServerChoice> choices);
    void FinishServer(const std::string& id);
    void Build();
    void ApplyAccountLayout();
    void SwitchMode();
    void BackToServers();
    void ShowClassicMenu();

    ~AccountLoginUI() override;

private:
    enum class Reading { Gateway, Gift, Auth, Public, Logout };
    static void Run(const char* objectName, std::shared_ptr<platform::HttpRequest> request, Reading reading,
                    AccountCompletion completion);
    static platform::Routine Exchange(platform::Ref<platform::SceneObject> object,
                                      std::shared_ptr<platform::HttpRequest> request, Reading reading,
                                      AccountCompletion completion);

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    bool IsOverlay() const;
    void SetUpCanvas();
    void LoadFont();
    void AddClassicLogo();
    /// The menu button at the overlay's lower left corner; its picture carries the caption.
    void AddMenuButton(platform::Delegate<void()> action);
    void OpenGroup(platform::Ref<platform::Button> group, platform::Ref<platform::SceneObject> viewport,
                   platform::Ref<platform::SceneObject> arrow);
    void ClassicButton(platform::Ref<platform::Button> button, const std::string& picture, int frameWidth,
                       int frameHeight, int frames);
    void CompactInput(platform::Ref<platform::InputField> input);
    void SkinFrame(platform::Ref<platform::RectTransform> panel);
    void SetMessage(const std::string& text);
    void ReadKeys();
    void FitToScreen();
    void EmptyPasswords();
    platform::Routine LoadServers();
    platform::Routine Send();
};

}  // namespace keln::shell
