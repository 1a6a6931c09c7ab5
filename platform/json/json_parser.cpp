#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/utf.h"
#include "platform/json/json.h"

namespace platform {
namespace {

std::optional<char32_t> EscapedUnit(std::string_view text, size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    const std::optional<uint32_t> unit = TryParseHex<uint32_t>(text.substr(at + 2, 4));
    if (!unit) return std::nullopt;
    return static_cast<char32_t>(*unit);
}

/// The parser refuses a "\\u" escape of half a surrogate pair; other text takes U+FFFD for it, and so does JSON.
/// Nothing when the text has no such escape.
std::optional<std::string> WithLoneSurrogatesReplaced(std::string_view text) {
    if (text.find("\\u") == text.npos) return std::nullopt;
    std::string out;
    bool inText = false;
    bool replaced = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') inText = !inText;
        if (!inText || c != '\\') {
            out += c;
            continue;
        }
        const std::optional<char32_t> unit = EscapedUnit(text, at);
        if (!unit || *unit < 0xD800 || *unit > 0xDFFF) {
            // Another escape, copied whole, so that the quote of a \" does not end the text.
            out.append(text.substr(at, 2));
            ++at;
            continue;
        }
        const std::optional<char32_t> next = *unit < 0xDC00 ? EscapedUnit(text, at + 6) : std::nullopt;
        if (next && *next >= 0xDC00 && *next <= 0xDFFF) {
            out.append(text.substr(at, 12));
            at += 11;
            continue;
        }
        out += "\\ufffd";
        at += 5;
        replaced = true;
    }
    if (!replaced) return std::nullopt;
    return out;
}

/// Builds nodes from the parser's events. A handler stops the parser by returning false.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    /// A missing node when the text is not JSON; `failure` then says why.
    Json Build(std::string_view text) {
        if (!IsValidUtf8(text)) return Build(RepairUtf8(text));
        if (const std::optional<std::string> repaired = WithLoneSurrogatesReplaced(text)) return Build(*repaired);
        // The parser would take a NUL for the end of the text, and accept whatever follows.
        const size_t nul = text.find('\0');
        const bool parsed = nul == text.npos ? nlohmann::json::sax_parse(text, this) : FailAt(nul + 1);
        return parsed ? root_ : Json();
    }

    const std::string& failure() const { return failure_; }

    bool null() override { return Place(nullptr); }
    bool boolean(bool value) override { return Place(value); }
    bool number_integer(int64_t value) override { return Place(value); }
    bool number_unsigned(uint64_t value) override { return Place(value); }
    bool number_float(double value, const std::string&) override { return Place(value); }
    bool string(std::string& value) override { return Place(value); }
    bool binary(binary_t&) override { return false; }

    bool start_array(size_t) override { return Open(Json::Array()); }
    bool end_array() override { return Close(); }
    bool start_object(size_t) override { return Open(Json::Object()); }
    bool end_object() override { return Close(); }
    bool key(std::string& name) override {
        key_ = name;
        return true;
    }

    // The parser's own message quotes the text, which may hold a password or a token.
    bool parse_error(size_t bytesRead, const std::string&, const nlohmann::json::exception&) override {
        return FailAt(bytesRead);
    }

private:
    bool Place(Json node) {
        if (open_.empty()) {
            root_ = std::move(node);
        } else if (open_.back().isArray()) {
            open_.back().Add(std::move(node));
        } else {
            open_.back().Set(key_, std::move(node));
        }
        return true;
    }

    bool Open(Json container) {
        if (std::ssize(open_) == Json::kMaxDepth) {
            failure_ = fmt::format("The JSON text is nested more than {} deep", Json::kMaxDepth);
            return false;
        }
        Place(container);
        open_.push_back(std::move(container));
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    bool FailAt(size_t bytesRead) {
        failure_ = fmt::format("The text is not valid JSON at byte {}", bytesRead);
        return false;
    }

    Json root_;
    /// The arrays and objects whose end has not come yet, outermost first.
    std::vector<Json> open_;
    std::string key_;
    std::string failure_;
};

}  // namespace

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    Json root = builder.Build(text);
    if (root.isMissing()) throw FormatError(builder.failure());
    return root;
}

Json Json::TryParse(std::string_view text) { return TreeBuilder().Build(text); }

}  // namespace platform
