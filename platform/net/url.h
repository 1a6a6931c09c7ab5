#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// An absolute address with a host, read exactly as the HTTP client reads it. The parts stay percent-encoded.
struct Url {
    /// None for a relative or malformed address; no scheme is guessed. White space around the text is dropped, and
    /// spaces and non-ASCII characters within it are escaped.
    static std::optional<Url> TryParse(std::string_view text);
    /// Where `reference`, relative or absolute, leads from here.
    std::optional<Url> Resolve(std::string_view reference) const;

    /// Otherwise the host is a name.
    bool hasIpHost() const;
    /// The host is this machine's own: 127.0.0.0/8, ::1 or "localhost", which no network can reach.
    bool isLoopback() const;
    /// What comes from here cannot have been changed on the way: https, or plain http to a loopback host. Whatever
    /// steers other addresses (the configuration page and the addresses it names) must come so.
    bool isSecureOrLoopback() const;
    /// The host, and the port if there is one.
    std::string authority() const;
    /// Leaves out the user and the password.
    std::string ToString() const;

    /// In lower case.
    std::string scheme;
    /// Whether a user or a password came before the host. Neither is sent, and the password is not kept, so that it
    /// cannot be logged.
    bool hasUserInfo = false;
    /// The user's name, still percent-encoded. None when there was none.
    std::optional<std::string> user;
    /// In lower case. Every spelling of an IPv4 address becomes the dotted one; an IPv6 address keeps its brackets.
    std::string host;
    /// None for the scheme's own.
    std::optional<int> port;
    /// Begins with "/", and has no "." or ".." steps left.
    std::string path;
    /// Without the "?" and the "#".
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

/// RFC 3986: every byte but ASCII letters, digits and "-._~" becomes %XX.
std::string EscapeUriData(std::string_view text);

}  // namespace platform
