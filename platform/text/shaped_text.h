#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/text/text_style.h"

namespace platform {

class Font;

/// What a reader takes for one character: a letter with its marks. Lines break, and carets stand, only between them.
struct TextCluster {
    enum class Kind : uint8_t {
        Letter,
        /// A line may break after it.
        Hyphen,
        /// A line may break on either side of it.
        Ideograph,
        /// A line may break after it, and it may hang over the line's end.
        Space,
        LineBreak,
    };

    /// Where its bytes begin in the text.
    size_t offset = 0;
    size_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    float advance = 0;
    FontStyle style = FontStyle::Normal;
    std::optional<Color32> color;
    Kind kind = Kind::Letter;
};

/// A text as glyphs on one endless line. Lengths are in ems, so it serves every size.
struct ShapedText {
    struct Glyph {
        uint32_t id = 0;
        /// From the start of its cluster, on the baseline.
        Vector2 offset;
    };

    std::vector<TextCluster> clusters;
    std::vector<Glyph> glyphs;
};

/// Replaces the contents of `shaped`. Spaces and control characters get no glyphs. Main thread only.
void ShapeText(std::string_view text, Font& font, FontStyle style, bool richText, ShapedText& shaped);

}  // namespace platform
