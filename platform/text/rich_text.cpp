/*
 * Turns UTF-8 text into a list of characters, each with its code point, byte offset, style and
 * optional color. For rich text, tags are first found and paired over the whole text; a second
 * walk then emits the stretches between them while `OpenTags` tracks what is in effect. Anything
 * that is not a complete, paired tag stays in the text as ordinary characters.
 */
#include "platform/text/rich_text.h"

#include <array>
#include <charconv>

#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

enum TagKind { kBold, kItalic, kColor, kTagKindCount };

// `begin` and `end` are byte offsets that span the tag from "<" to just past ">".
struct Tag {
    size_t begin = 0;
    size_t end = 0;
    TagKind kind = kBold;
    bool closes = false;
    bool paired = false;
    Color32 color;
};

/// Bounds the search for a tag's end, so that a text full of "<" is still read in linear time.
constexpr size_t kLongestTag = 24;

constexpr std::pair<std::string_view, Color32> kNamedColors[] = {
    {"aqua", {0, 255, 255}},   {"black", {0, 0, 0}},        {"blue", {0, 0, 255}},      {"brown", {165, 42, 42}},
    {"cyan", {0, 255, 255}},   {"fuchsia", {255, 0, 255}},  {"gray", {128, 128, 128}},  {"green", {0, 128, 0}},
    {"grey", {128, 128, 128}}, {"lime", {0, 255, 0}},       {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},
    {"navy", {0, 0, 128}},     {"olive", {128, 128, 0}},    {"orange", {255, 165, 0}},  {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},      {"silver", {192, 192, 192}}, {"teal", {0, 128, 128}},    {"white", {255, 255, 255}},
    {"yellow", {255, 255, 0}}};

std::optional<Color32> ParseHexColor(std::string_view digits) {
    const size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) return {};
    const size_t perChannel = count <= 4 ? 1 : 2;
    // Alpha stays opaque when only three channels are given.
    uint8_t channels[] = {0, 0, 0, 255};
    for (size_t index = 0; index * perChannel < count; ++index) {
        const char* first = digits.data() + index * perChannel;
        // The parse must use up all the digits of the channel, so "g0" and "1g" both fail.
        if (std::from_chars(first, first + perChannel, channels[index], 16).ptr != first + perChannel) return {};
        // Repeats the digit: in "#f80" the 8 becomes 8 * 17 = 136, or 0x88, and f becomes 255.
        if (perChannel == 1) channels[index] *= 0x11;
    }
    return Color32(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<Color32> ParseColor(std::string_view value) {
    if (value.starts_with('#')) return ParseHexColor(value.substr(1));
    for (const auto& [name, color] : kNamedColors) {
        if (EqualsIgnoreCase(value, name)) return color;
    }
    return {};
}

/// The tag whose "<" is at `begin`, if that is one.
std::optional<Tag> ParseTag(std::string_view text, size_t begin) {
    // The offset of ">" from "<". In "<b>" it is 2, so the body has one character and the tag ends
    // 3 bytes after its start.
    const size_t length = text.substr(begin, kLongestTag).find('>');
    if (length == std::string_view::npos) return {};
    std::string_view body = text.substr(begin + 1, length - 1);
    const bool closes = body.starts_with('/');
    if (closes) body.remove_prefix(1);
    const auto tag = [&](TagKind kind, Color32 color = {}) {
        return Tag{.begin = begin, .end = begin + length + 1, .kind = kind, .closes = closes, .color = color};
    };

    if (EqualsIgnoreCase(body, "b")) return tag(kBold);
    if (EqualsIgnoreCase(body, "i")) return tag(kItalic);
    // A closing tag carries no value, so "/color" must match whole.
    if (closes) return EqualsIgnoreCase(body, "color") ? std::optional(tag(kColor)) : std::nullopt;
    constexpr std::string_view kColorPrefix = "color=";
    if (!EqualsIgnoreCase(body.substr(0, kColorPrefix.size()), kColorPrefix)) return {};
    // Quotes of either kind around the value are dropped. An unknown color makes the whole tag
    // plain text.
    const std::optional<Color32> color = ParseColor(Trim(body.substr(kColorPrefix.size()), "\"'"));
    return color ? std::optional(tag(kColor, *color)) : std::nullopt;
}

/// In text order. A closing tag takes the nearest open one of its kind.
std::vector<Tag> FindPairedTags(std::string_view text) {
    std::vector<Tag> tags;
    // One stack for each kind, so overlapping tags such as "<b><i></b></i>" still pair up.
    std::array<std::vector<size_t>, kTagKindCount> unclosed;
    // The search resumes just after each "<", even within a failed tag, so "<<b>" still yields the
    // bold tag.
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::optional<Tag> tag = ParseTag(text, at);
        if (!tag) continue;
        std::vector<size_t>& waiting = unclosed[tag->kind];
        if (!tag->closes) {
            waiting.push_back(tags.size());
        } else if (!waiting.empty()) {
            // The stacks hold indices, which stay valid as `tags` grows. In "<b>x<b>y</b>" the
            // second opening tag is paired and the first remains text.
            tag->paired = tags[waiting.back()].paired = true;
            waiting.pop_back();
        }
        tags.push_back(*tag);
    }
    std::erase_if(tags, [](const Tag& tag) { return !tag.paired; });
    return tags;
}

/// The tags in effect at one place in the text.
class OpenTags {
public:
    explicit OpenTags(FontStyle baseStyle) : baseStyle_(baseStyle) {}

    void Pass(const Tag& tag) {
        // Only paired tags come here, in text order, so a depth never falls below zero.
        depth_[tag.kind] += tag.closes ? -1 : 1;
        // The depth is already updated: an opening tag grows the list by its own color, and a
        // closing one drops the innermost, which brings back the color outside it.
        if (tag.kind == kColor) colors_.resize(depth_[kColor], tag.color);
    }

    FontStyle style() const {
        return baseStyle_ | (depth_[kBold] > 0 ? FontStyle::Bold : FontStyle::Normal) |
               (depth_[kItalic] > 0 ? FontStyle::Italic : FontStyle::Normal);
    }
    std::optional<Color32> color() const { return colors_.empty() ? std::nullopt : std::optional(colors_.back()); }

private:
    FontStyle baseStyle_;
    std::array<ptrdiff_t, kTagKindCount> depth_{};
    std::vector<Color32> colors_;
};

void Append(std::string_view text, size_t begin, size_t end, const OpenTags& open,
            std::vector<StyledCharacter>& characters) {
    while (begin < end) {
        // Decoding sees no further than `end`, so a damaged sequence cannot swallow part of the
        // tag that follows.
        const Utf8Character character = FirstCharacter(text.substr(begin, end - begin));
        // The offset counts from the start of the whole text, tags included.
        characters.push_back({character.codePoint, begin, open.style(), open.color()});
        begin += character.size;
    }
}

}  // namespace

void ReadPlainText(std::string_view text, FontStyle style, std::vector<StyledCharacter>& characters) {
    characters.clear();
    Append(text, 0, text.size(), OpenTags(style), characters);
}

void ReadRichText(std::string_view text, FontStyle style, std::vector<StyledCharacter>& characters) {
    characters.clear();
    OpenTags open(style);
    size_t done = 0;
    for (const Tag& tag : FindPairedTags(text)) {
        // Text before the tag takes the state from before it; jumping to `tag.end` afterwards
        // keeps the tag itself out of the result.
        Append(text, done, tag.begin, open, characters);
        open.Pass(tag);
        done = tag.end;
    }
    // The rest after the last tag, or the whole text if there were none.
    Append(text, done, text.size(), open, characters);
}

}  // namespace platform
