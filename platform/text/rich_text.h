#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/text/text_style.h"

namespace platform {

struct StyledCharacter {
    char32_t codePoint = 0;
    /// Where its bytes begin in the text, tags counted.
    size_t offset = 0;
    FontStyle style = FontStyle::Normal;
    /// None outside a colour tag.
    std::optional<Color32> color;
};

/// These replace the contents of `characters`. A broken UTF-8 sequence is read as U+FFFD.
void ReadPlainText(std::string_view text, FontStyle style, std::vector<StyledCharacter>& characters);

/// Takes out the pairs of <b>, <i> and <color=...>, which may nest and overlap. A colour is #rgb, #rgba, #rrggbb,
/// #rrggbbaa or a name. A tag that is cut short, unknown or without its partner stays as text.
void ReadRichText(std::string_view text, FontStyle style, std::vector<StyledCharacter>& characters);

}  // namespace platform
