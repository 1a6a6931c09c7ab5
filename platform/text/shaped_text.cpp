/*
 * Turns a string into clusters and the glyphs that belong to them, in ems. The text is first read
 * into styled characters, which a loop then eats from the front: a control character becomes a
 * cluster of its own, and a stretch of others is shaped as one run. Both ways open a cluster
 * before its glyphs are pushed, because the cluster notes the glyph count at that moment as its
 * first glyph. The working buffers are static and reused by the next call.
 */
#include "platform/text/shaped_text.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/text/font.h"
#include "platform/text/rich_text.h"

namespace platform {
namespace {

using Kind = TextCluster::Kind;
using Characters = std::span<const StyledCharacter>;

// In ems. A tab moves on by this much wherever it stands, not to a tab stop.
constexpr float kTabAdvance = 1.25f;
constexpr char32_t kZeroWidthSpace = 0x200B;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }
bool IsNoBreakSpace(char32_t c) { return c == 0xA0 || c == 0x2007 || c == 0x202F; }
/// Kana and Han, without their punctuation, which must not begin a line.
bool IsIdeograph(char32_t c) { return (c >= 0x3040 && c < 0xA000) || (c >= 0x20000 && c < 0x40000); }

// A no-break space falls through to Letter, so it offers no place to break and keeps its glyph.
Kind KindOf(char32_t c) {
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) return Kind::LineBreak;
    if (c == kZeroWidthSpace || (IsWhiteSpace(c) && !IsNoBreakSpace(c))) return Kind::Space;
    if (c == '-' || c == 0x2010 || c == 0x2014) return Kind::Hyphen;
    return IsIdeograph(c) ? Kind::Ideograph : Kind::Letter;
}

TextCluster& BeginCluster(const StyledCharacter& character, ShapedText& shaped) {
    return shaped.clusters.emplace_back(TextCluster{.offset = character.offset,
                                                    .firstGlyph = shaped.glyphs.size(),
                                                    .style = character.style,
                                                    .color = character.color,
                                                    .kind = KindOf(character.codePoint)});
}

/// Each of these takes characters from the front of `rest`, and says how many.
size_t AddControl(Characters rest, ShapedText& shaped) {
    const char32_t codePoint = rest[0].codePoint;
    BeginCluster(rest[0], shaped).advance = codePoint == '\t' ? kTabAdvance : 0;
    // A CR with an LF after it is taken as one cluster, or it would give two line breaks.
    return codePoint == '\r' && rest.size() > 1 && rest[1].codePoint == '\n' ? 2 : 1;
}

size_t AddRun(Characters rest, Font& font, ShapedText& shaped) {
    // Colour and slant do not end a run: kerning and marks reach across them.
    static std::vector<uint32_t> run;
    run.clear();
    for (const StyledCharacter& character : rest) {
        // One face shapes the whole run, picked by the first character's style, so a change of
        // boldness ends it. The caller has ruled out a control character at the front, so at least
        // one is taken.
        if (IsControl(character.codePoint) || IsBold(character.style) != IsBold(rest[0].style)) break;
        run.push_back(character.codePoint);
    }

    // Empty at first, so that the glyph of character 0 opens a cluster too.
    std::optional<uint32_t> current;
    for (const ShapedGlyph& glyph : font.Face(rest[0].style).Shape(run)) {
        const bool begins = glyph.character != current;
        current = glyph.character;
        TextCluster& cluster = begins ? BeginCluster(rest[glyph.character], shaped) : shaped.clusters.back();
        // A space loses its own glyph but keeps the advance; further glyphs in its cluster, such
        // as a mark, stay.
        if (!begins || cluster.kind != Kind::Space) {
            shaped.glyphs.push_back({glyph.id, glyph.offset + Vector2(cluster.advance, 0)});
            ++cluster.glyphCount;
        }
        cluster.advance += glyph.advance;
    }
    return run.size();
}

}  // namespace

void ShapeText(std::string_view text, Font& font, FontStyle style, bool richText, ShapedText& shaped) {
    static std::vector<StyledCharacter> characters;
    (richText ? ReadRichText : ReadPlainText)(text, style, characters);

    shaped.clusters.clear();
    shaped.glyphs.clear();
    for (Characters rest = characters; !rest.empty();) {
        rest = rest.subspan(IsControl(rest[0].codePoint) ? AddControl(rest, shaped) : AddRun(rest, font, shaped));
    }
}

}  // namespace platform
