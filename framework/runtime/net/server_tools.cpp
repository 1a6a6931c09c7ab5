#include "framework/runtime/net/server_tools.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/text.h"
#include "platform/net/charset.h"
#include "platform/net/url.h"

namespace keln::ServerTools {
namespace {

std::string_view Trim(std::string_view text, std::string_view letters) {
    const size_t first = text.find_first_not_of(letters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(letters) - first + 1);
}

/// The value after "charset" and a later "=", trimmed and cut at ";"; empty when there is none.
std::string CharsetOf(std::string_view contentType) {
    std::string lower(contentType);
    std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
    const size_t name = lower.find("charset");
    if (name == std::string::npos) return {};
    const size_t equals = lower.find('=', name + 7);
    if (equals == std::string::npos) return {};
    std::string_view value = contentType.substr(equals + 1);
    value = Trim(Trim(Trim(value, " "), "'\""), " ");
    return std::string(value.substr(0, value.find(';')));
}

}  // namespace

HttpCall CreateRequest(std::string url) { return HttpCall{.url = std::move(url)}; }

FormBody EncodeForm(const Json& form, FormType type) {
    if (type == FormType::Json) return {"application/json", form.isMissing() ? std::string() : form.ToString()};
    std::string pairs;
    for (const auto& [name, value] : form.members()) {
        if (!pairs.empty()) pairs += '&';
        pairs += fmt::format("{0}={1}", name, value.AsText());
    }
    return {"application/x-www-form-urlencoded", EscapeUriData(pairs)};
}

std::string DecodeBody(ByteSpan body, std::string_view contentType) {
    if (body.empty()) return {};
    const std::string charset = CharsetOf(contentType);
    if (!charset.empty()) {
        try {
            return DecodeText(body, charset);
        } catch (const ArgumentError& e) {
            GlobalLogger::Warn(fmt::format("Unsupported encoding '{0}': {1}", charset, e.what()));
        }
    }
    return DecodeText(body, "UTF-8");
}

}  // namespace keln::ServerTools
