#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "platform/math/color.h"

namespace keln {

/// One entry of the game's palette, as the configuration holds it.
struct ColorPlatter {
    Color color = Color::kWhite;
    std::string key;
    /// A label for people; nothing reads it.
    std::string name;
    /// The RRGGBBAA text of `color`, filled on the first look-up.
    std::string hexColor;

    /// Gives the palette's colour of `key` to the widget; with no such key the widget stays as it is. Throws
    /// `ArgumentError` for no widget.
    void Init(IValueField<Color>* comp) const;
};

/// The named palette, colour texts and packed colours. The palette is filled at configuration time on the main
/// thread; look-ups may come from any thread.
namespace ColorUtils {

/// 1/255.
inline constexpr float INV_FF = 1.0f / 255;

/// Replaces the palette. A key that is already there keeps its first entry, and the conflict is logged.
void InitPlatters(std::span<const std::shared_ptr<ColorPlatter>> platters);
/// False and "" for an unknown key.
bool TryGetColor(std::string_view key, std::string& text);
/// False and white for an unknown key.
bool TryGetColor(std::string_view key, Color& colour);

/// Eight upper-case hex digits, red first; each channel times 255, truncated.
std::string ColorToString(Color colour);
/// ARGB, each channel times 255 and truncated, not masked.
int32_t ColorToInt(Color colour);
Color IntToColor(int32_t v);
Color Mix(Color a, Color b);
/// RRGGBBAA after an optional "0x" and "#", or a palette key. Fewer digits are the low ones, so six read as
/// 00RRGGBB. Anything else, or nothing, gives white.
Color StringToColor(std::string_view text);
/// "#rrggbb" or a colour name, in any case; anything else, or nothing, gives black. A bad digit in the "#" form
/// throws `FormatError`.
Color Html2Color(std::string_view text);

}  // namespace ColorUtils
}  // namespace keln
