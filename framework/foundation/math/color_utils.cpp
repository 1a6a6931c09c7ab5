/*
 * Keeps a named colour palette and converts colours to and from hex text, packed integers and HTML
 * notation. `InitPlatters` fills the map, and both forms of `TryGetColor` read it through `Find`,
 * which copies results out while it holds the lock. `StringToColor` tries the palette before it
 * reads hex digits, and `ColorPlatter::Init` passes a looked-up colour to a widget. `Html2Color`
 * has its own table of names and does not consult the palette.
 */
#include "framework/foundation/math/color_utils.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <optional>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/number_parse.h"
#include "platform/core/numeric.h"
#include "platform/core/utf.h"

namespace keln {
namespace ColorUtils {
namespace {

/// The palette, locked because a look-up fills the entry's text.
struct Palette {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<ColorPlatter>, std::less<>> h_platters;
};

Palette& palette() {
    static Palette shared;
    return shared;
}

/// The entry of `key`, its text filled; null when there is none.
std::shared_ptr<ColorPlatter> Find(std::string_view key, std::string* text, Color* colour) {
    Palette& shared = palette();
    const std::lock_guard hold(shared.lock);
    const auto found = shared.h_platters.find(key);
    if (found == shared.h_platters.end()) return nullptr;
    ColorPlatter& entry = *found->second;
    // Filled once and then kept: an entry that arrives with text already set keeps that text,
    // whatever its `color` is. Writing to the shared entry is why even a look-up needs the lock.
    if (entry.hexColor.empty()) entry.hexColor = ColorToString(entry.color);
    if (text) *text = entry.hexColor;
    if (colour) *colour = entry.color;
    return found->second;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Truncates rather than rounds: 0.5 gives 127.5, then 127, which prints as 7F.
uint32_t Channel(float value) { return SaturatingCast<uint32_t>(value * 255); }

}  // namespace

void InitPlatters(std::span<const std::shared_ptr<ColorPlatter>> platters) {
    // Gathered here and logged after the inner block, so that the logger never runs while the
    // palette is locked.
    std::vector<std::string> conflicts;
    {
        Palette& shared = palette();
        const std::lock_guard hold(shared.lock);
        shared.h_platters.clear();
        for (const std::shared_ptr<ColorPlatter>& entry : platters) {
            // Thrown after the old palette has been cleared, so what remains is the entries that
            // came before the null one.
            if (!entry) throw ArgumentError("A palette entry is missing.");
            if (!shared.h_platters.emplace(entry->key, entry).second) conflicts.push_back(entry->key);
        }
    }
    for (const std::string& key : conflicts) GlobalLogger::Log(fmt::format("color key:{} conflict", key));
}

bool TryGetColor(std::string_view key, std::string& text) {
    text.clear();
    return Find(key, &text, nullptr) != nullptr;
}

bool TryGetColor(std::string_view key, Color& colour) {
    // Set before the search, so the caller's previous colour does not survive a miss.
    colour = Color::kWhite;
    return Find(key, nullptr, &colour) != nullptr;
}

std::string ColorToString(Color colour) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", Channel(colour.r), Channel(colour.g), Channel(colour.b),
                       Channel(colour.a));
}

int32_t ColorToInt(Color colour) {
    const auto part = [](float value) { return static_cast<uint32_t>(SaturatingCast<int32_t>(value * 255)); };
    // Alpha takes the top byte, so opaque colours come out negative: opaque red is 0xFFFF0000, or
    // -65536.
    return static_cast<int32_t>(part(colour.a) << 24 | part(colour.r) << 16 | part(colour.g) << 8 | part(colour.b));
}

Color IntToColor(int32_t v) {
    const auto bits = static_cast<uint32_t>(v);
    const auto byte = [&](int shift) { return static_cast<float>(bits >> shift & 0xFF) * INV_FF; };
    // `Color` takes red first while alpha sits in the top byte, hence shifts of 16, 8, 0 and 24.
    return {byte(16), byte(8), byte(0), byte(24)};
}

Color Mix(Color a, Color b) { return a * b; }

Color StringToColor(std::string_view text) {
    if (text.empty()) return Color::kWhite;
    // The prefixes go in this order, before the palette search, so "0x#" loses both and a key is
    // matched without its prefix.
    if (text.starts_with("0x")) text.remove_prefix(2);
    if (text.starts_with("#")) text.remove_prefix(1);
    Color entry;
    // The palette wins over hex: a key spelled like a number, such as "FF0000FF", gives its
    // entry's colour.
    if (TryGetColor(text, entry)) return entry;
    // Hex digits only, white space around them allowed, and no more than fit 32 bits.
    const std::optional<uint32_t> value = TryParseHex<uint32_t>(text);
    if (!value) return Color::kWhite;
    const auto byte = [&](int shift) { return static_cast<float>(*value >> shift & 0xFF) / 255; };
    // Red is the top byte here, unlike in `IntToColor`. "FF8000FF" gives 1, about 0.502, 0 and 1;
    // "FF0000" is 0x00FF0000, so green and alpha are 1 and 0, and red is 0.
    return {byte(24), byte(16), byte(8), byte(0)};
}

Color Html2Color(std::string_view text) {
    if (text.empty()) return Color::kBlack;
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The length is in UTF-16 units, so "#12345é" qualifies although it has eight bytes; its first
    // non-ASCII byte then fails as a digit and throws. A "#" text of another length falls through
    // to the names and ends as black.
    if (Utf16Length(lower) == 7 && lower.front() == '#') {
        const auto pair = [&](size_t at) {
            const int high = at + 1 < lower.size() ? HexDigit(lower[at]) : -1;
            const int low = at + 1 < lower.size() ? HexDigit(lower[at + 1]) : -1;
            if (high < 0 || low < 0)
                throw FormatError(fmt::format("\"{}\" is not a colour of the form #rrggbb.", text));
            return static_cast<float>(high * 16 + low) / 255;
        };
        return {pair(1), pair(3), pair(5), 1};
    }
    static const std::map<std::string, Color, std::less<>> kNames{
        {"black", {0, 0, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},          {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"green", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},       {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},         {"yellow", {1, 0.92156863f, 0.015686275f, 1}}};
    const auto found = kNames.find(lower);
    return found == kNames.end() ? Color::kBlack : found->second;
}

}  // namespace ColorUtils

void ColorPlatter::Init(IValueField<Color>* comp) const {
    if (!comp) throw ArgumentError("The palette colour needs a widget to go to.");
    Color colour;
    // Goes by `key` and not by this entry's own `color`, so a duplicate that the palette refused
    // hands over the first entry's colour.
    if (ColorUtils::TryGetColor(key, colour)) comp->SetValue(colour);
}

}  // namespace keln
