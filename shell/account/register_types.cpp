#include "shell/register_types.h"

#include "platform/controls/button.h"
#include "platform/controls/input_field.h"
#include "platform/controls/toggle.h"
#include "platform/net/http_request.h"
#include "platform/reflect/registration.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"

namespace keln {

void RegisterShellAccountTypes(Module& module) {
    using namespace shell;
    RegisterClass<ServerChoice>(module, "main.AccountLoginUI.ServerChoice")
        .Constructor<>()
        .Field("id", &ServerChoice::id)
        .Field("name", &ServerChoice::name)
        .Field("group", &ServerChoice::group)
        .Field("status", &ServerChoice::status)
        .Field("has_account", &ServerChoice::has_account)
        .Field("is_new", &ServerChoice::is_new)
        .Field("create_usr_status", &ServerChoice::create_usr_status);
    RegisterClass<ServerChoices>(module, "main.AccountLoginUI.ServerChoices")
        .Constructor<>()
        .Field("items", &ServerChoices::items);
    RegisterClass<Credentials>(module, "main.AccountLoginUI.Credentials")
        .Constructor<>()
        .Field("username", &Credentials::username)
        .Field("password", &Credentials::password);
    RegisterClass<TokenRequest>(module, "main.AccountLoginUI.TokenRequest")
        .Constructor<>()
        .Field("access_token", &TokenRequest::access_token);
    RegisterClass<GiftRequest>(module, "main.AccountLoginUI.GiftRequest")
        .Constructor<>()
        .Field("access_token", &GiftRequest::access_token)
        .Field("code", &GiftRequest::code)
        .Field("role_id", &GiftRequest::role_id)
        .Field("server_id", &GiftRequest::server_id);
    RegisterClass<ErrorReply>(module, "main.AccountLoginUI.ErrorReply")
        .Constructor<>()
        .Field("detail", &ErrorReply::detail);
    RegisterClass<LoginReply>(module, "main.AccountLoginUI.LoginReply")
        .Constructor<>()
        .Field("open_id", &LoginReply::open_id)
        .Field("access_token", &LoginReply::access_token);
    RegisterClass<PinnedCertificate>(module, "main.AccountLoginUI.PinnedCertificate")
        .Constructor<>()
        .Constructor<std::string>()
        .Method("ValidateCertificate", [](PinnedCertificate& pin, const std::string& certificate) {
            return pin.ValidateCertificate({reinterpret_cast<const uint8_t*>(certificate.data()), certificate.size()});
        });
    RegisterClass<AccountLoginUI, Behaviour>(module, "main.AccountLoginUI")
        .Field("beforeLogin", &AccountLoginUI::beforeLogin, kTransient)
        .Field("viewVersion", &AccountLoginUI::viewVersion, kTransient)
        .Field("classicGroupOpen", &AccountLoginUI::classicGroupOpen, kTransient)
        .Field("serverMode", &AccountLoginUI::serverMode, kTransient)
        .Field("selectedServer", &AccountLoginUI::selectedServer, kTransient)
        .Field("registering", &AccountLoginUI::registering, kTransient)
        .Field("busy", &AccountLoginUI::busy, kTransient)
        .Field("activePanel", &AccountLoginUI::activePanel, kTransient)
        .Field("username", &AccountLoginUI::username, kTransient)
        .Field("password", &AccountLoginUI::password, kTransient)
        .Field("confirmation", &AccountLoginUI::confirmation, kTransient)
        .Field("message", &AccountLoginUI::message, kTransient)
        .Field("submit", &AccountLoginUI::submit, kTransient)
        .Field("switchButton", &AccountLoginUI::switchButton, kTransient)
        .Field("rememberPassword", &AccountLoginUI::rememberPassword, kTransient)
        .StaticProperty("instance", &AccountLoginUI::instance)
        .StaticMethod("Endpoint", &AccountLoginUI::Endpoint)
        .StaticMethod("AccessToken", &AccountLoginUI::AccessToken)
        .StaticMethod("SendGateway", &AccountLoginUI::SendGateway)
        .StaticMethod("RedeemGift", &AccountLoginUI::RedeemGift)
        .StaticMethod("PostAuth", &AccountLoginUI::PostAuth)
        .StaticMethod("FetchPublic", &AccountLoginUI::FetchPublic)
        .StaticMethod("FetchDataPatch", &AccountLoginUI::FetchDataPatch)
        .StaticMethod("Logout", &AccountLoginUI::Logout)
        .StaticMethod("ReadDataPatch", &AccountLoginUI::ReadDataPatch)
        .StaticMethod("SaveDataPatch", &AccountLoginUI::SaveDataPatch)
        .StaticMethod("PinnedEndpoint", &AccountLoginUI::PinnedEndpoint)
        .StaticMethod("ReadRemembered", &AccountLoginUI::ReadRemembered)
        .StaticMethod("ClearRemembered", &AccountLoginUI::ClearRemembered)
        .StaticMethod("Open", &AccountLoginUI::Open)
        .StaticMethod("OpenServers", &AccountLoginUI::OpenServers)
        .StaticMethod("Close", &AccountLoginUI::Close)
        .StaticMethod("CloseServers", &AccountLoginUI::CloseServers)
        .StaticMethod("SelectedLoginServer", &AccountLoginUI::SelectedLoginServer)
        .StaticMethod("ConsumeSelectedLoginServer", &AccountLoginUI::ConsumeSelectedLoginServer);
}

}  // namespace keln
