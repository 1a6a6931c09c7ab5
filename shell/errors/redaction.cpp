#include "shell/errors/redaction.h"

#include <array>
#include <exception>

#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace keln::Redaction {
namespace {

constexpr std::string_view kSensitiveLine = "[redacted sensitive line]";
constexpr std::string_view kCredentialUrl = "[redacted credential URL]";
constexpr std::string_view kRedactedValue = "=[redacted]";
constexpr std::string_view kFailed = "[redacted]";

/// A line that names one of these words on its own is dropped whole.
constexpr std::array<std::string_view, 9> kSensitiveWords = {"chat",   "whisper", "authorization", "cookie", "password",
                                                             "passwd", "token",   "secret",        "payload"};

/// The names whose value is hidden: a first part, then, when there is a second, an optional "_" or "-" and the second.
struct SecretName {
    std::string_view first;
    std::string_view second;
};
constexpr std::array<SecretName, 5> kSecretNames = {
    {{"access", "token"}, {"refresh", "token"}, {"pwd", ""}, {"session", "key"}, {"api", "key"}}};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether `text` has `word`, in lower case, at `at`, in any letter case.
bool HasWordAt(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(text[at + i]) != word[i]) return false;
    }
    return true;
}

/// Letters, digits of any script, combining accents and connector punctuation ("_" among them): the characters
/// between which no word boundary lies.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if ((c >= 0x0300 && c <= 0x036F) || c == 0x203F || c == 0x2040 || c == 0x2054 || c == 0xFE33 || c == 0xFE34 ||
        (c >= 0xFE4D && c <= 0xFE4F) || c == 0xFF3F)
        return true;
    return platform::IsLetterOrDigit(c);
}

/// The character that ends just before `at`. Malformed bytes read as U+FFFD.
char32_t CharacterBefore(std::string_view text, size_t at) {
    size_t start = at - 1;
    for (int back = 0; back < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++back)
        --start;
    const platform::Utf8Character character = platform::FirstCharacter(text.substr(start));
    return start + character.size == at ? character.codePoint : platform::kReplacementCharacter;
}

bool IsWordCharacterBefore(std::string_view text, size_t at) {
    return at > 0 && IsWordCharacter(CharacterBefore(text, at));
}

bool IsWordCharacterAt(std::string_view text, size_t at) {
    return at < text.size() && IsWordCharacter(platform::FirstCharacter(text.substr(at)).codePoint);
}

/// The end of the run of characters from `at` on for which `stops` is false.
template <class Stops>
size_t RunEnd(std::string_view text, size_t at, Stops stops) {
    while (at < text.size()) {
        const platform::Utf8Character character = platform::FirstCharacter(text.substr(at));
        if (stops(character.codePoint)) break;
        at += character.size;
    }
    return at;
}

size_t NonSpaceEnd(std::string_view text, size_t at) { return RunEnd(text, at, platform::IsWhiteSpace); }

/// The end of "http://" or "https://" at `at`, in that letter case only; npos when neither is there.
size_t SchemeEnd(std::string_view text, size_t at) {
    std::string_view rest = text.substr(at);
    if (!rest.starts_with("http")) return std::string_view::npos;
    if (rest.substr(4).starts_with("://")) return at + 7;
    if (rest.substr(4).starts_with("s://")) return at + 8;
    return std::string_view::npos;
}

/// "\b(chat|whisper|…)\b", ignoring case.
bool NamesASecret(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        for (const std::string_view word : kSensitiveWords) {
            if (HasWordAt(text, at, word) && !IsWordCharacterAt(text, at + word.size()) &&
                !IsWordCharacterBefore(text, at))
                return true;
        }
    }
    return false;
}

/// Replaces, left to right, every match that `matchAt` finds. It answers the match's end, or npos, and appends the
/// replacement to its second argument only when it matches.
template <class MatchAt>
std::string ReplaceMatches(std::string_view text, MatchAt matchAt) {
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t end = matchAt(at, result);
        if (end == std::string_view::npos) {
            result.push_back(text[at++]);
        } else {
            at = end;
        }
    }
    return result;
}

/// "https?://[^/\s@]+@[^\s]+" becomes "[redacted credential URL]".
std::string HideCredentialUrls(std::string_view text) {
    return ReplaceMatches(text, [&](size_t at, std::string& result) {
        const size_t host = SchemeEnd(text, at);
        if (host == std::string_view::npos) return std::string_view::npos;
        const size_t hostEnd =
            RunEnd(text, host, [](char32_t c) { return c == '/' || c == '@' || platform::IsWhiteSpace(c); });
        if (hostEnd == host || hostEnd == text.size() || text[hostEnd] != '@') return std::string_view::npos;
        const size_t end = NonSpaceEnd(text, hostEnd + 1);
        if (end == hostEnd + 1) return std::string_view::npos;
        result += kCredentialUrl;
        return end;
    });
}

/// "(https?://[^\s?#]+)[?#][^\s]*" becomes "$1".
std::string DropQueries(std::string_view text) {
    return ReplaceMatches(text, [&](size_t at, std::string& result) {
        const size_t rest = SchemeEnd(text, at);
        if (rest == std::string_view::npos) return std::string_view::npos;
        const size_t addressEnd =
            RunEnd(text, rest, [](char32_t c) { return c == '?' || c == '#' || platform::IsWhiteSpace(c); });
        if (addressEnd == rest || addressEnd == text.size() || (text[addressEnd] != '?' && text[addressEnd] != '#'))
            return std::string_view::npos;
        result += text.substr(at, addressEnd - at);
        return NonSpaceEnd(text, addressEnd + 1);
    });
}

/// The end of one of the secret names at `at`, ignoring case; npos when none is there.
size_t SecretNameEnd(std::string_view text, size_t at) {
    for (const SecretName& name : kSecretNames) {
        if (!HasWordAt(text, at, name.first)) continue;
        size_t end = at + name.first.size();
        if (name.second.empty()) return end;
        if (end < text.size() && (text[end] == '_' || text[end] == '-') && HasWordAt(text, end + 1, name.second))
            return end + 1 + name.second.size();
        if (HasWordAt(text, end, name.second)) return end + name.second.size();
    }
    return std::string_view::npos;
}

/// "(access[_-]?token|refresh[_-]?token|pwd|session[_-]?key|api[_-]?key)"?\s*[:=]\s*[^\s,;]+", ignoring case, becomes
/// "$1=[redacted]". The quote lets the name be a JSON key.
std::string HideSecretValues(std::string_view text) {
    return ReplaceMatches(text, [&](size_t at, std::string& result) {
        const size_t nameEnd = SecretNameEnd(text, at);
        if (nameEnd == std::string_view::npos) return std::string_view::npos;
        size_t next = nameEnd;
        if (next < text.size() && text[next] == '"') ++next;
        next = RunEnd(text, next, [](char32_t c) { return !platform::IsWhiteSpace(c); });
        if (next == text.size() || (text[next] != ':' && text[next] != '=')) return std::string_view::npos;
        const size_t value = RunEnd(text, next + 1, [](char32_t c) { return !platform::IsWhiteSpace(c); });
        const size_t end =
            RunEnd(text, value, [](char32_t c) { return c == ',' || c == ';' || platform::IsWhiteSpace(c); });
        if (end == value) return std::string_view::npos;
        result += text.substr(at, nameEnd - at);
        result += kRedactedValue;
        return end;
    });
}

}  // namespace

std::string Clean(std::string_view text, int max) {
    try {
        if (text.empty()) return {};
        if (max < 0) return std::string(kFailed);
        // Repaired, so that what is hashed is what the report's JSON holds.
        const std::string cut = platform::RepairUtf8(platform::CutToUtf16Length(text, static_cast<size_t>(max)));
        if (NamesASecret(cut)) return std::string(kSensitiveLine);
        return HideSecretValues(DropQueries(HideCredentialUrls(cut)));
    } catch (const std::exception&) {
        return std::string(kFailed);
    }
}

}  // namespace keln::Redaction
