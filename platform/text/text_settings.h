#pragma once

#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/text/text_style.h"

namespace platform {

class Font;

/// How a text is to be set. Lengths are in the units of `area`, y up.
struct TextSettings {
    Ref<Font> font;
    /// The em. Nothing is drawn at 0 or below.
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;

    Rect area;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Off, lines overflow the sides of the area.
    bool wrap = true;
    /// Leaves out the lines that would overflow the area's height, but never the first.
    bool truncate = true;
    /// In place of `fontSize`, the largest size of the range at which the text fits with no word split; else the least.
    bool bestFit = false;
    int32_t minFontSize = 10;
    int32_t maxFontSize = 40;

    /// These two affect only the vertices. A colour tag replaces the colour, but its alpha is multiplied by this one's.
    Color color = Color::kWhite;
    /// Pixels per unit: how finely glyphs are drawn.
    float scaleFactor = 1;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace platform
