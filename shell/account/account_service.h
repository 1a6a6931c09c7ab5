#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/net/http.h"

namespace platform {
class HttpRequest;
}

// The records and routes of the operator's account service. `AccountLoginUI` (account_login_ui.h) is its client.

namespace keln::shell {

/// The preferences that the account client reads and writes.
inline constexpr std::string_view kAccountUrlKey = "ZuAccountURL";
inline constexpr std::string_view SavedPassword = "VelkoSavedPassword";
inline constexpr std::string_view SavedPasswordOwner = "VelkoSavedPasswordOwner";
inline constexpr std::string_view kLastLoginAccountKey = "LastLoginAccount";

/// The fixed text that `PostAuth` answers for a failed request without a body.
inline constexpr std::string_view kUnreachableDetail = R"({"detail":"Không kết nối được máy chủ"})";

/// A completion of a request: the reply's text, on the main thread, at most once.
using AccountCompletion = platform::Delegate<void(std::string)>;

/// Calls the completion, when there is one, with the text; what it throws is logged, not passed on.
void Complete(const AccountCompletion& completion, std::string text);

/// One game server.
struct ServerChoice {
    int32_t id = 0;
    std::string name;
    std::string group;
    /// 2 full, 3 under maintenance, anything else open.
    int32_t status = 0;
    bool has_account = false;
    bool is_new = false;
    int32_t create_usr_status = 0;
};

struct ServerChoices {
    /// Absent when the reply had no "items".
    std::optional<std::vector<ServerChoice>> items;
};

struct Credentials {
    std::string username;
    std::string password;
};

struct TokenRequest {
    std::string access_token;
};

struct GiftRequest {
    std::string access_token;
    std::string code;
    std::string role_id;
    int32_t server_id = 0;
};

struct ErrorReply {
    std::string detail;
};

struct LoginReply {
    std::string open_id;
    std::string access_token;
};

/// Accepts only the certificate whose SHA-256, over its whole DER, written in lower-case hex, equals the digest it was
/// made with (the build's account certificate digest by default). Any thread: the transfer's thread calls it.
class PinnedCertificate final : public platform::CertificateHook {
public:
    PinnedCertificate();
    explicit PinnedCertificate(std::string expected);

    bool ValidateCertificate(platform::ByteSpan certificate) override;

private:
    std::string expected_;
};

}  // namespace keln::shell
