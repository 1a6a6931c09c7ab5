#include "shell/android/config_page.h"

#include <fmt/core.h>

#include <memory>

#include "framework/assets/bridge/native_manager.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/net/http_request.h"
#include "platform/net/url.h"
#include "shell/android/android_player_native.h"

namespace keln {
namespace ConfigPage {
namespace {

/// A page's address entry that is a JSON text; any other kind of value counts as absent.
std::string TextOf(const Json& page, std::string_view key) {
    const Json value = page[key];
    return value.isText() ? value.AsText() : std::string();
}

/// The lookup's reply must come even when the host refuses a log line: that one goes to the engine's log instead.
void WarnOnHost(const std::string& message) {
    try {
        AndroidPlayerNative::Warn(message);
    } catch (const std::exception& e) {
        platform::Log::Warning(message + " [" + e.what() + "]");
    }
}

/// An address from the page, or "" when it could lead anywhere a network attacker likes: plain http off this machine.
std::string TrustedAddressOf(const Json& page, std::string_view key) {
    const std::string address = TextOf(page, key);
    if (address.empty() || IsTrusted(address)) return address;
    const std::optional<platform::Url> url = platform::Url::TryParse(address);
    WarnOnHost(fmt::format("Config page {} refused, not https: {}", key, url ? url->authority() : "not an address"));
    return {};
}

}  // namespace

bool IsTrusted(std::string_view address) {
    const std::optional<platform::Url> url = platform::Url::TryParse(address);
    return url && url->isSecureOrLoopback();
}

std::vector<std::string> Addresses(std::string_view list) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t bar = std::min(list.find('|', start), list.size());
        if (bar > start) entries.emplace_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return entries;
}

std::string LastEntry(std::string_view list) {
    const size_t bar = list.rfind('|');
    return std::string(platform::Trim(bar == std::string_view::npos ? list : list.substr(bar + 1)));
}

std::string Fallback(std::string address) { return IsTrusted(address) ? address : std::string(); }

std::string Stamped(std::string_view address, int64_t ticks) {
    return fmt::format("{}{}t={}", address, address.find('?') == std::string_view::npos ? '?' : '&', ticks);
}

Json Accepted(std::string_view body) {
    const Json page = Json::TryParse(body);
    if (!page.isObject() || !page.Contains("LoginServerURL")) return {};
    return page;
}

void Apply(const Json& page, std::string_view address) {
    if (const AndroidPlayerNative::ErrorLogConfigure configure = AndroidPlayerNative::errorLogConfigure()) {
        try {
            configure(TrustedAddressOf(page, "ErrorLogURL"), std::string());
        } catch (const std::exception&) {
            // The error log keeps its old address; start-up does not depend on it.
        }
    }
    const std::string account = TrustedAddressOf(page, "AccountURL");
    if (!account.empty()) {
        Preferences::SetString(AndroidPlayerNative::kAccountUrlKey, platform::TrimEnd(account, "/"));
    }
    Preferences::SetString(AndroidPlayerNative::kConfigUrlKey, address);
    Preferences::Save();
}

Routine LookUp(Json form) {
    const std::vector<std::string> entries = Addresses(NativeManager::debugConfigHttp());
    std::string configUrl = entries.empty() ? std::string() : Fallback(std::string(platform::Trim(entries.back())));
    for (const std::string& entry : entries) {
        const std::string address(platform::Trim(entry));
        const std::optional<platform::Url> url = platform::Url::TryParse(address);
        if (url && !url->isSecureOrLoopback()) {
            WarnOnHost(fmt::format("Config page unavailable: {} (not https)", address));
            continue;
        }
        // Plain http is taken from this machine only, so it may not send the request elsewhere.
        const int redirects = url && url->scheme == "http" ? 0 : HttpCall().redirectLimit;
        const auto request = std::make_shared<HttpRequest>(
            HttpCall{.url = Stamped(address, Clock::utcNow().ticks()), .redirectLimit = redirects},
            AndroidPlayerNative::kPageTimeoutSeconds);
        request->Send();
        co_yield Wait::Until(request);
        if (request->succeeded()) {
            if (const Json page = Accepted(request->text()); !page.isMissing()) {
                Apply(page, address);
                configUrl = address;
                break;
            }
            WarnOnHost("Config page invalid: " + address);
        } else {
            WarnOnHost(fmt::format("Config page unavailable: {} ({})", address, request->error()));
        }
    }
    form.Set("configURL", configUrl);
    NativeManager::OnReply(form);
}

}  // namespace ConfigPage
}  // namespace keln
