/*
 * Walks a format from one pair of braces to the next, copying the text between them and putting a
 * literal brace or a formatted argument in place of each pair. Output goes straight into the
 * caller's string, and a refusal at any point cuts it back to its starting length. The variants
 * that return a string build on this and differ in how they report a refusal.
 */
#include "platform/core/composite_format.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

constexpr int kMaxWidth = 1000;
constexpr size_t kNotFound = std::string_view::npos;

struct Hole {
    size_t index;
    int width;
    std::string_view format;
};

/// `inside` is what stands between the braces.
std::optional<Hole> ReadHole(std::string_view inside) {
    // An index starts with a digit, so empty braces, blanks and signs are refused before the
    // number is parsed.
    if (inside.find_first_of("0123456789") != 0) return std::nullopt;
    const size_t colon = inside.find(':');
    const std::string_view head = inside.substr(0, colon);
    // Looked for only ahead of the colon, because a number format may hold commas: "0:#,0" has no
    // width and the format "#,0".
    const size_t comma = head.find(',');
    const std::optional<size_t> index = TryParseNumber<size_t>(head.substr(0, comma));
    const std::optional<int> width = comma == kNotFound ? 0 : TryParseNumber<int>(head.substr(comma + 1));
    if (!index || !width || *width < -kMaxWidth || *width > kMaxWidth) return std::nullopt;
    return Hole{*index, *width, colon == kNotFound ? std::string_view() : inside.substr(colon + 1)};
}

void AppendPadded(std::string& text, std::string_view value, int width) {
    const auto columns = static_cast<size_t>(std::abs(width));
    // The minimum keeps the unsigned subtraction from wrapping: a value of 9 units in a width of 7
    // gets no blanks and is not cut.
    const size_t blanks = columns - std::min(columns, Utf16Length(value));
    if (width > 0) text.append(blanks, ' ');
    text += value;
    if (width < 0) text.append(blanks, ' ');
}

bool AppendHole(std::string& text, std::string_view inside, std::span<const FormatArgument> arguments) {
    const std::optional<Hole> hole = ReadHole(inside);
    if (!hole || hole->index >= arguments.size()) return false;
    const FormatArgument& argument = arguments[hole->index];
    if (const auto* value = std::get_if<std::string_view>(&argument)) {
        AppendPadded(text, *value, hole->width);
        return true;
    }
    const size_t start = text.size();
    if (!TryAppendNumber(text, std::get<Number>(argument), hole->format)) return false;
    // Padded where it stands, so that nothing is allocated beyond `text` itself.
    const auto columns = static_cast<size_t>(std::abs(hole->width));
    // Only what was just appended is measured. 1500 as "1,7:N0" adds "1,500", five units, so two
    // blanks go in at `start`.
    const size_t blanks = columns - std::min(columns, Utf16Length(std::string_view(text).substr(start)));
    if (hole->width > 0) text.insert(start, blanks, ' ');
    if (hole->width < 0) text.append(blanks, ' ');
    return true;
}

}  // namespace

bool TryAppendComposite(std::string& text, std::string_view format, std::initializer_list<FormatArgument> arguments) {
    const size_t start = text.size();
    const auto refuse = [&] {
        text.resize(start);
        return false;
    };
    for (size_t brace; (brace = format.find_first_of("{}")) != kNotFound;) {
        const size_t next = format.find_first_of("{}", brace + 1);
        // Braces are taken in twos, so one left over refuses the whole format.
        if (next == kNotFound) return refuse();
        text += format.substr(0, brace);
        const std::string_view inside = format.substr(brace + 1, next - brace - 1);
        // Two equal braces side by side stand for one: "{{gold}}" gives "{", then "gold" and "}".
        // "{}" differs and falls through to `AppendHole`, which refuses it.
        if (inside.empty() && format[brace] == format[next]) {
            text += format[brace];
        } else if (format[brace] != '{' || format[next] != '}' || !AppendHole(text, inside, arguments)) {
            return refuse();
        }
        format.remove_prefix(next + 1);
    }
    text += format;
    return true;
}

std::optional<std::string> TryFormatComposite(std::string_view format,
                                              std::initializer_list<FormatArgument> arguments) {
    std::string text;
    if (!TryAppendComposite(text, format, arguments)) return std::nullopt;
    return text;
}

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::optional<std::string> text = TryFormatComposite(format, arguments);
    if (!text) throw FormatError(fmt::format("\"{}\" is not a format for these arguments", format));
    return std::move(*text);
}

}  // namespace platform
