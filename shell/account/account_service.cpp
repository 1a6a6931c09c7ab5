#include "shell/account/account_service.h"

#include <optional>

#include "build_settings.h"
#include "platform/controls/toggle.h"
#include "platform/core/atomic_file.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "platform/net/url.h"
#include "platform/scene/scene_object.h"
#include "shell/account/account_login_ui.h"

namespace keln::shell {

using platform::Bytes;
using platform::ByteSpan;
using platform::HttpCall;
using platform::HttpRequest;
namespace Preferences = platform::Preferences;
using platform::Ref;
using platform::SceneObject;

namespace {

constexpr double kTimeoutSeconds = 20;

struct ClientState {
    std::optional<std::string> accessToken;
    std::optional<std::string> dataPatchFile;
};

ClientState& State() {
    static ClientState state;
    return state;
}

ByteSpan BytesOf(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

/// The call to the route, with the pin when the service has an IP address. Passwords and tokens travel in the bodies,
/// so a base address that is not absolute https gives no address at all, and the call fails as one that cannot be made.
HttpCall CallTo(std::string_view route) {
    const std::string base = AccountLoginUI::Endpoint();
    HttpCall call;
    const std::optional<platform::Url> url = platform::Url::TryParse(base);
    if (url && url->scheme == "https") call.url = base + std::string(route);
    call.certificateHook = AccountLoginUI::Certificate();
    return call;
}

bool IsAuthRoute(std::string_view route) { return route.starts_with("/auth/"); }

}  // namespace

void Complete(const AccountCompletion& completion, std::string text) {
    if (completion) platform::Log::Guard({}, [&] { completion(std::move(text)); });
}

PinnedCertificate::PinnedCertificate() : expected_(settings::kAccountCertificateSha256) {}

PinnedCertificate::PinnedCertificate(std::string expected) : expected_(std::move(expected)) {}

bool PinnedCertificate::ValidateCertificate(ByteSpan certificate) {
    try {
        // The digest is written in lower case, so a setting in upper case never matches.
        return platform::ToHex(platform::Sha256(certificate)) == expected_;
    } catch (const std::exception&) {
        return false;
    }
}

std::string AccountLoginUI::Endpoint() {
    const std::string stored = Preferences::GetString(kAccountUrlKey);
    return stored.empty() ? std::string(settings::kAccountDefaultEndpoint) : stored;
}

std::string AccountLoginUI::AccessToken() { return State().accessToken.value_or(""); }

void AccountLoginUI::SetAccessToken(std::string token) { State().accessToken = std::move(token); }

bool AccountLoginUI::PinnedEndpoint() {
    const std::optional<platform::Url> url = platform::Url::TryParse(Endpoint());
    return url && url->hasIpHost();
}

std::shared_ptr<platform::CertificateHook> AccountLoginUI::Certificate() {
    if (!PinnedEndpoint()) return nullptr;
    return std::make_shared<PinnedCertificate>();
}

std::shared_ptr<HttpRequest> AccountLoginUI::Request(std::string_view route, std::string_view json) {
    HttpCall call = CallTo(route);
    call.verb = platform::HttpVerb::Post;
    call.body.assign(json.begin(), json.end());
    call.headers["Content-Type"] = "application/json";
    return std::make_shared<HttpRequest>(std::move(call), kTimeoutSeconds);
}

std::shared_ptr<HttpRequest> AccountLoginUI::Fetch(std::string_view route) {
    return std::make_shared<HttpRequest>(CallTo(route), kTimeoutSeconds);
}

void AccountLoginUI::Run(const char* objectName, std::shared_ptr<HttpRequest> request, Reading reading,
                         AccountCompletion completion) {
    const Ref<SceneObject> object = SceneObject::Create(objectName);
    const Ref<AccountLoginUI> carrier = object->AddComponent<AccountLoginUI>();
    request->Send();
    carrier->StartRoutine(Exchange(object, std::move(request), reading, std::move(completion)));
}

platform::Routine AccountLoginUI::Exchange(Ref<SceneObject> object, std::shared_ptr<HttpRequest> request,
                                           Reading reading, AccountCompletion completion) {
    // The routine lives on the object: when a scene change destroys it, the request is dropped, which aborts it, and
    // the completion is let go uninvoked.
    co_yield platform::Wait::Until(request);
    if (reading == Reading::Logout) {
        request.reset();
        platform::Destroy(object);
        co_return;
    }
    std::string text;
    switch (reading) {
        case Reading::Gateway:
        case Reading::Public:
            if (request->succeeded()) text = request->text();
            break;
        case Reading::Gift:
            text = request->text();
            break;
        case Reading::Auth:
            text = request->text();
            if (text.empty() && !request->succeeded()) text = kUnreachableDetail;
            break;
        case Reading::Logout:
            break;
    }
    // Destruction waits for the end of the frame, so this routine and its object outlive the completion's call.
    platform::Destroy(object);
    const AccountCompletion taken = std::move(completion);
    completion = {};
    Complete(taken, std::move(text));
    request.reset();
}

void AccountLoginUI::SendGateway(std::string json, AccountCompletion completion) {
    Run("AccountGatewayRequest", Request("/game/gateway", json), Reading::Gateway, std::move(completion));
}

void AccountLoginUI::RedeemGift(std::string code, std::string roleId, int32_t serverId, AccountCompletion completion) {
    const GiftRequest gift{AccessToken(), std::move(code), std::move(roleId), serverId};
    Run("AccountGiftRequest", Request("/auth/giftcodes/redeem", platform::ToJson(gift).ToString()), Reading::Gift,
        std::move(completion));
}

void AccountLoginUI::PostAuth(std::string route, std::string json, AccountCompletion completion) {
    if (!IsAuthRoute(route)) {
        Complete(completion, "");
        return;
    }
    Run("AccountAuthPost", Request(route, json), Reading::Auth, std::move(completion));
}

void AccountLoginUI::FetchPublic(std::string route, AccountCompletion completion) {
    if (!IsAuthRoute(route)) {
        Complete(completion, "");
        return;
    }
    Run("AccountPublicRequest", Fetch(route), Reading::Public, std::move(completion));
}

void AccountLoginUI::FetchDataPatch(AccountCompletion completion) { FetchPublic("/auth/data-patch", completion); }

void AccountLoginUI::Logout() {
    std::optional<std::string> token = std::exchange(State().accessToken, std::nullopt);
    if (!token) return;
    const TokenRequest request{std::move(*token)};
    Run("AccountLogoutRequest", Request("/auth/logout", platform::ToJson(request).ToString()), Reading::Logout, {});
}

std::array<uint8_t, 32> AccountLoginUI::LocalKey() {
    std::string material = platform::Device::uniqueId() + settings::kAccountPasswordKeySuffix;
    const platform::Sha256Digest digest = platform::Sha256(BytesOf(material));
    platform::Wipe({reinterpret_cast<uint8_t*>(material.data()), material.size()});
    return digest;
}

void AccountLoginUI::ClearRemembered() {
    Preferences::DeleteKey(SavedPassword);
    Preferences::DeleteKey(SavedPasswordOwner);
    Preferences::Save();
}

std::string AccountLoginUI::ReadRemembered(const std::string& account) {
    if (Preferences::GetString(SavedPasswordOwner) != account) return "";
    const std::optional<Bytes> stored = platform::FromBase64(Preferences::GetString(SavedPassword));
    if (stored && stored->size() < 2 * platform::Aes256Cbc::kBlockSize) return "";
    try {
        if (!stored) throw platform::FormatError("the remembered password is not Base64");
        std::array<uint8_t, 32> key = LocalKey();
        const ByteSpan all(*stored);
        Bytes plain = platform::Aes256Cbc::Decrypt(key, all.first(platform::Aes256Cbc::kBlockSize),
                                                   all.subspan(platform::Aes256Cbc::kBlockSize));
        platform::Wipe(key);
        std::string password(plain.begin(), plain.end());
        platform::Wipe(plain);
        return password;
    } catch (const platform::Error&) {
        ClearRemembered();
        return "";
    }
}

void AccountLoginUI::SaveRemembered(const std::string& account, const std::string& password) {
    if (!rememberPassword || !rememberPassword->isOn()) {
        ClearRemembered();
        return;
    }
    std::array<uint8_t, platform::Aes256Cbc::kBlockSize> iv{};
    platform::FillSecureRandom(iv);
    std::array<uint8_t, 32> key = LocalKey();
    const Bytes cipher = platform::Aes256Cbc::Encrypt(key, iv, BytesOf(password));
    platform::Wipe(key);
    Bytes stored(iv.begin(), iv.end());
    stored.insert(stored.end(), cipher.begin(), cipher.end());
    Preferences::SetString(SavedPassword, platform::ToBase64(stored));
    Preferences::SetString(SavedPasswordOwner, account);
    Preferences::Save();
}

void AccountLoginUI::InitDataPatchFile() {
    State().dataPatchFile = platform::Device::persistentPath() + "/data_patch.json";
}

std::string AccountLoginUI::ReadDataPatch() {
    const std::optional<std::string>& path = State().dataPatchFile;
    if (!path) return "";
    try {
        const std::optional<Bytes> bytes = platform::ReadFileIfExists(*path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "";
    } catch (const platform::Error&) {
        return "";
    }
}

void AccountLoginUI::SaveDataPatch(const std::string& text) {
    const std::optional<std::string>& path = State().dataPatchFile;
    if (!path) return;
    try {
        platform::WriteFileAtomically(*path, std::string_view(text));
    } catch (const platform::Error& error) {
        platform::Log::Warning(std::string("data_patch: ") + error.what());
    }
}

}  // namespace keln::shell
