/*
 * Shows the login form, which doubles as the registration form, and sends what was typed to the
 * account service. Build makes the controls of both modes once, and ApplyAccountLayout places them
 * and shows those that fit `registering`. Send checks the input, waits for the reply and then
 * either returns to login mode or stores the token and hands the reply to the caller. While a
 * request runs, `busy` holds off a second submission and a change of mode; viewVersion tells Send
 * afterwards whether its form still stands.
 */
#include <algorithm>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/input_field.h"
#include "platform/controls/toggle.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/device/preferences.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"
#include "shell/account/account_overlay.h"

// The account overlay's login form, its registration mode and its submission.
namespace keln::shell {

using namespace platform;
using namespace overlay;

namespace {

// Plain ASCII only, so accented letters are refused. The same rule filters typing in the name
// field and checks the name before sending.
bool IsAccountCharacter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsAccountName(std::string_view name) {
    // Size counts bytes, which equals characters here because the permitted ones take one byte
    // each. The cast through uint8_t keeps a byte above 127 from turning into a huge code through
    // its sign.
    return name.size() >= 6 && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsAccountCharacter(static_cast<uint8_t>(c)); });
}

}  // namespace

// Most controls are made with no size or position, as ApplyAccountLayout finds them by name at the
// end and places them. A name changed here must change there too.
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
    // Invisible, but it catches the pointer, so clicks beside the form do not reach what lies
    // under the overlay. It is made before the panel, which therefore lies above it.
    ImageOn(backdrop, kClear, true);
    const Ref<RectTransform> panel = Rect("Form", transform(), {}, {329, 245});
    activePanel = panel;
    SkinFrame(panel);
    AddMenuButton(Delegate<void()>(Ref<Object>(this), [this] { BackToServers(); }));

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
                       // The caption names what the next press will do, so it is set after the
                       // flip: "Hiện" (show) while the password is masked, "Ẩn" (hide) while it
                       // can be read.
                       password->setMasked(!password->masked());
                       const Ref<Transform> caption = transform()->Find("Form/ShowPassword/Label");
                       if (caption)
                           caption->sceneObject()->GetComponent<Text>()->setText(password->masked() ? "Hiện" : "Ẩn");
                   }),
                   &showLabel);
    show->sceneObject()->GetComponent<Image>()->setColor({0, 0, 0, 0.7f});
    RemoveOutline(*show->sceneObject());
    showLabel->setFontSize(8);

    // The second password's label and field share this parent, so one SetActive shows or hides
    // both.
    const Ref<RectTransform> group = Rect("Confirmation", panel, {}, {});
    confirmationObject = group->sceneObject();
    Label("ConfirmLabel", group, {}, {}, "Nhập lại", 10)->setAlignment(TextAnchor::MiddleLeft);
    confirmation = Input("ConfirmPassword", group, {}, true);
    // Input gave this masked field the ordinary password prompt.
    confirmation->placeholder().As<Text>()->setText("Nhập lại mật khẩu");

    const Ref<RectTransform> remember = Rect("RememberPassword", panel, {}, {});
    rememberPassword = remember->sceneObject()->AddComponent<Toggle>();
    const Ref<RectTransform> box = Rect("Box", remember, {}, {});
    const Ref<Image> boxImage = ImageOn(box, {0.04f, 0.035f, 0.025f, 1}, true);
    AddOutline(box, {0.7f, 0.57f, 0.3f, 1});
    const Ref<Image> check = ImageOn(Rect("Check", box, {}, {8, 8}), {0.9f, 0.76f, 0.44f, 1}, false);
    const Ref<Text> rememberLabel = Label("RememberLabel", remember, {}, {}, "Lưu mật khẩu", 10);
    rememberLabel->setAlignment(TextAnchor::MiddleLeft);
    // Label switches this off; it is on again so that a click on the words reaches the toggle too,
    // not just one on the small box.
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
    // The fields are filled before the listeners below are attached, so that filling them in does
    // not count as the user's own change.
    const std::string account = Preferences::GetString(kLastLoginAccountKey);
    username->setText(account);
    const std::string remembered = ReadRemembered(account);
    password->setText(remembered);
    rememberPassword->setIsOn(!remembered.empty());
    username->onValueChanged.AddListener(
        Delegate<void(const std::string&)>(Ref<Object>(this), [this](const std::string&) {
            // A password belongs to the name it was typed or remembered for, so editing the name
            // empties it.
            if (password) password->setText("");
        }));
    rememberPassword->onValueChanged.AddListener(Delegate<void(bool)>(Ref<Object>(this), [](bool on) {
        // Clearing the tick forgets the stored password at once, without waiting for a login.
        if (!on) ClearRemembered();
    }));
    confirmationObject->SetActive(false);
    ApplyAccountLayout();

    // Focus goes to the first thing still to be done: the submit button when a password was
    // remembered, the name when there is none, otherwise the password.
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
    // Finds a control by its path below the panel and skips it when absent. Positions are offsets
    // from the parent, so ShowPassword at x = 94, 22 wide, covers 83 to 105 and lies on the right
    // end of the password field, which ends at 108.5.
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
    // The group sits at y = 8, so -45 inside it lands at -37 in the panel, nearly the row of the
    // remember toggle at -40. The two can share that row because the mode shows just one of them.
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
    // A mode change during a request would alter the form under it. Send clears the flag before it
    // calls this method itself.
    if (busy) return;
    registering = !registering;
    if (confirmationObject) confirmationObject->SetActive(registering);
    EmptyPasswords();
    // Masked again, with the caption set to match, since the user may have left the password
    // readable in the other mode.
    if (password) password->setMasked(true);
    if (const Ref<Transform> caption = transform()->Find("Form/ShowPassword/Label"))
        caption->sceneObject()->GetComponent<Text>()->setText("Hiện");
    SetMessage("");
    ApplyAccountLayout();
}

void AccountLoginUI::BackToServers() {
    // The request is stopped and released before the view goes. ClearView then raises viewVersion,
    // so a Send that is still waiting ends without touching the destroyed controls.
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
    // Spaces around the name are dropped, but the password is sent just as typed.
    const std::string name(Trim(username->text()));
    const std::string typed = password->text();
    if (!IsAccountName(name)) {
        SetMessage("Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _");
        co_return;
    }
    // Length counts UTF-16 units, not bytes or visible characters: "é" as one code point counts 1
    // though it takes two bytes in UTF-8, and most emoji count 2, so four of them reach the
    // minimum of 8.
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
    // Kept from before the wait, so the reply is read as the answer to what was asked.
    const bool wasRegistering = registering;
    const std::shared_ptr<HttpRequest> request =
        Request(wasRegistering ? "/auth/register" : "/auth/login", ToJson(Credentials{name, typed}).ToString());
    request->Send();
    // Shared with BackToServers so that it can abort the request; the local pointer keeps the
    // request alive over the wait even after that one is reset.
    activeAuthRequest = request;
    const int32_t version = viewVersion;
    co_yield Wait::Until(request);
    // Only its own request is released: by now a newer form may have stored another one here.
    if (activeAuthRequest == request) activeAuthRequest.reset();
    // Comes before any control or `busy` is touched, as both may belong to a newer view after the
    // wait.
    if (version != viewVersion) co_return;
    busy = false;
    if (submit) submit->setInteractable(true);
    if (switchButton) switchButton->setInteractable(true);
    const std::string body = request->text();
    if (!request->succeeded()) {
        // A failed request may bring no readable reply at all, for example when the connection
        // broke. A parse error then leaves this empty and the general message is shown in place of
        // the service's own.
        std::optional<ErrorReply> reply;
        try {
            reply = ParseRecord<ErrorReply>(body);
        } catch (const Error&) {
        }
        SetMessage(reply && !reply->detail.empty() ? reply->detail : "Không kết nối được dịch vụ tài khoản. Thử lại.");
        co_return;
    }
    if (wasRegistering) {
        // The order matters: SwitchMode does nothing while `busy` is set, which was cleared above,
        // and it empties the message, so the new one follows it. Registering does not log in; the
        // name stays filled in for that.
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
    // An unreadable reply and one that lacks the token or the id end the same way, before anything
    // is stored.
    if (!reply || reply->access_token.empty() || reply->open_id.empty()) {
        SetMessage("Phản hồi đăng nhập không hợp lệ");
        co_return;
    }
    SetAccessToken(reply->access_token);
    Preferences::SetString(kLastLoginAccountKey, name);
    SaveRemembered(name, typed);
    Preferences::Save();
    EmptyPasswords();
    // Taken out before Close, so the callback is held here whatever Close does to the members and
    // cannot be run a second time. `body` is a local copy for the same reason.
    const AccountCompletion taken = std::exchange(callback, {});
    Close();
    Complete(taken, body);
}

void AccountLoginUI::ReadKeys() {
    if (serverMode || busy || !username) return;
    const Ref<EventSystem> events = EventSystem::current();
    const Ref<SceneObject> selected = events ? events->selected() : Ref<SceneObject>();
    // False when the field or the selection is null, so that two nulls do not pass for a match.
    const auto is = [&](const Ref<InputField>& field) { return field && selected && field->sceneObject() == selected; };
    if (Input::WentDown(Key::Tab)) {
        // Tab goes from name to password, from there to the repeated password when registering,
        // and otherwise back to the name, also when nothing is selected.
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
    // Enter submits only from a text field; on a selected button it is left to that button, so
    // Cancel does not send the form.
    if ((Input::WentDown(Key::Return) || Input::WentDown(Key::KeypadEnter)) &&
        (is(username) || is(password) || is(confirmation)))
        StartRoutine(Send());
}

}  // namespace keln::shell
