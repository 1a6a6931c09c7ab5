/*
 * Splits addresses into parts with libcurl's own parser and puts them together again. `TryParse`
 * and `Resolve` both go through `Follow`, which feeds one parser a chain of references and reads
 * off the parts of where it ends. Text is escaped before it is parsed, by the routine that
 * `EscapeUriData` uses with a stricter set of characters.
 */
#include "platform/net/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/core.h>

#include <initializer_list>
#include <memory>

#include "platform/core/number_parse.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"

namespace platform {
namespace {

bool IsUnreserved(unsigned char byte) {
    return (byte < 0x80 && IsLetterOrDigit(byte)) || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

/// Control characters stay as they are, for the parser to refuse. A NUL would hide the rest from it.
bool MayStandInAddress(unsigned char byte) { return byte != 0 && byte != ' ' && byte < 0x80; }

// A `%` passes `MayStandInAddress` but not `IsUnreserved`: `a%20b` keeps its escape in an address
// and becomes `a%2520b` as data. The loop takes bytes, not characters, so a UTF-8 `é` gives
// `%C3%A9`.
std::string EscapeAllBut(bool (*keep)(unsigned char), std::string_view text) {
    std::string escaped;
    for (const unsigned char byte : text) {
        if (keep(byte)) {
            escaped += static_cast<char>(byte);
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

std::optional<std::string> PartOf(CURLU* parsed, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(parsed, part, &text, flags) != CURLUE_OK) return std::nullopt;
    // The result is copied from `text` before this frees it.
    const ScopeExit release([&] { curl_free(text); });
    return text;
}

/// Each reference is read relative to the one before it.
std::optional<Url> Follow(std::initializer_list<std::string_view> references) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parser(curl_url(), &curl_url_cleanup);
    CURLU* parsed = parser.get();
    std::string text;
    for (const std::string_view reference : references) {
        text = EscapeAllBut(&MayStandInAddress, Trim(reference));
        // A relative first reference fails, as there is nothing to resolve it against. From the
        // path `/a/b?x`, the reference `../c` leads to `/c` with no query. The flag admits schemes
        // that libcurl cannot fetch, so a caller that fetches must check the scheme.
        if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
    }

    Url url;
    url.scheme = ToLower(PartOf(parsed, CURLUPART_SCHEME).value_or(""));
    url.user = PartOf(parsed, CURLUPART_USER);
    url.hasUserInfo = url.user || PartOf(parsed, CURLUPART_PASSWORD);
    url.host = ToLower(PartOf(parsed, CURLUPART_HOST).value_or(""));
    // A port equal to the scheme's default reads as none, so https with 443 and https without a
    // port give the same `authority()`.
    url.port = TryParseNumber<int>(PartOf(parsed, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT).value_or(""));
    url.path = PartOf(parsed, CURLUPART_PATH).value_or("/");
    url.query = PartOf(parsed, CURLUPART_QUERY);
    url.fragment = PartOf(parsed, CURLUPART_FRAGMENT);
    // The parser forgets a fragment that is empty.
    if (!url.fragment && text.ends_with('#')) url.fragment = "";
    if (url.host.empty()) return std::nullopt;
    return url;
}

}  // namespace

std::optional<Url> Url::TryParse(std::string_view text) { return Follow({text}); }

// `ToString` drops the user and the password, so a relative reference does not inherit them.
std::optional<Url> Url::Resolve(std::string_view reference) const { return Follow({ToString(), reference}); }

bool Url::hasIpHost() const {
    in_addr address;
    return host.starts_with('[') || inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool Url::isLoopback() const {
    if (host == "localhost") return true;
    in_addr address4;
    if (inet_pton(AF_INET, host.c_str(), &address4) == 1) return (ntohl(address4.s_addr) >> 24) == 127;
    in6_addr address6;
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    // `inet_pton` takes no brackets: of the 5 characters in `[::1]`, the middle 3 are passed on.
    return bracketed && inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address6) == 1 &&
           IN6_IS_ADDR_LOOPBACK(&address6);
}

bool Url::isSecureOrLoopback() const { return scheme == "https" || (scheme == "http" && isLoopback()); }

std::string Url::authority() const { return port ? fmt::format("{}:{}", host, *port) : host; }

std::string Url::ToString() const {
    std::string text = fmt::format("{}://{}{}", scheme, authority(), path);
    if (query) text += "?" + *query;
    // An empty fragment is written as a bare `#`, unlike none at all.
    if (fragment) text += "#" + *fragment;
    return text;
}

std::string EscapeUriData(std::string_view text) { return EscapeAllBut(&IsUnreserved, text); }

}  // namespace platform
