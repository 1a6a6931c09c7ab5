/*
 * Places a shaped text in its area as lines and carets. An update shapes again if needed, then
 * chooses the font size, breaks the lines from x 0 and moves them into place; each step reads what
 * the one before it left. Since shaped lengths are in ems, trying another size only means breaking
 * the same clusters against another width. The caret searches rely on lines running downwards and
 * on offsets that rise with the caret's index.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <limits>

#include "platform/text/font.h"
#include "platform/text/line_breaker.h"

namespace platform {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
/// In units. Keeps rounding from wrapping or truncating a text whose area is exactly its size.
constexpr float kSlack = 0.01f;

// An area 100 units wide is about 5 ems at size 20. A size of 0 or below cannot be divided by, so
// nothing wraps.
float ToEms(float width, int32_t fontSize) { return fontSize > 0 ? (width + kSlack) / fontSize : kUnlimited; }

/// The share of the spare room that lies left of the text, and above it.
Vector2 RoomBefore(TextAnchor anchor) {
    // The anchors count row by row: MiddleRight is 5, so column 2 and row 1, which gives (1, 0.5).
    const int32_t index = std::clamp(int32_t(anchor), int32_t(TextAnchor::UpperLeft), int32_t(TextAnchor::LowerRight));
    return Vector2(index % 3, index / 3) / 2;
}

}  // namespace

void TextLayout::Update(std::string_view text, const TextSettings& settings) {
    TextSettings wanted = settings;
    // Colour and scale factor do not affect the layout. Taking over the stored values keeps a
    // change in them from failing the comparison below.
    wanted.color = settings_.color;
    wanted.scaleFactor = settings_.scaleFactor;
    if (!wanted.font) wanted.font = nullptr;
    const bool sameGlyphs = text == text_ && wanted.font == settings_.font && wanted.fontStyle == settings_.fontStyle &&
                            wanted.richText == settings_.richText;
    // There are no lines before the first update, so the constructor's call goes on even though
    // its text and settings equal the defaults.
    if (sameGlyphs && wanted == settings_ && !lines_.empty()) return;

    settings_ = wanted;
    if (!sameGlyphs) {
        text_ = text;
        if (Font* font = settings_.font.get()) {
            ShapeText(text_, *font, settings_.fontStyle, settings_.richText, shaped_);
            // Taken from the normal face whatever the style, so bold text keeps the same line
            // spacing.
            ascent_ = font->Face(FontStyle::Normal).ascent();
            lineHeight_ = font->Face(FontStyle::Normal).lineHeight();
        } else {
            shaped_ = {};
            ascent_ = lineHeight_ = 0;
        }
    }
    fontSize_ = ChooseFontSize();
    BreakLines();
    AlignLines();
}

float TextLayout::WrapWidth() const { return settings_.wrap ? settings_.area.width : kUnlimited; }

// Covers the whole text, with no regard to truncation. Sums are in ems until the end: 3 lines of
// 1.2 ems at size 10 are 36 units high.
TextLayout::Extent TextLayout::Measure(int32_t fontSize, float width) const {
    Extent extent;
    size_t lineCount = 0;
    for (LineBreaker breaker(shaped_.clusters, ToEms(width, fontSize)); !breaker.done(); ++lineCount) {
        const BrokenLine line = breaker.Next();
        extent.size.x = std::max(extent.size.x, line.width);
        extent.splitsWord |= line.splitsWord;
    }
    extent.size.y = lineCount * lineHeight_;
    extent.size *= std::max(fontSize, 0);
    return extent;
}

float TextLayout::PreferredWidth() const { return std::ceil(Measure(settings_.fontSize, kUnlimited).size.x); }
float TextLayout::PreferredHeight() const { return std::ceil(Measure(settings_.fontSize, WrapWidth()).size.y); }

bool TextLayout::Fits(int32_t fontSize) const {
    const Extent extent = Measure(fontSize, WrapWidth());
    return !extent.splitsWord && extent.size.x <= settings_.area.width + kSlack &&
           extent.size.y <= settings_.area.height + kSlack;
}

// A binary search, which assumes that if a size fits, the smaller ones do too. The least size is
// returned untested, also when the range is empty.
int32_t TextLayout::ChooseFontSize() const {
    if (!settings_.bestFit) return std::max(settings_.fontSize, 0);
    int32_t least = std::max(settings_.minFontSize, 1);
    for (int32_t most = settings_.maxFontSize; least < most;) {
        // Rounds up, so that the range always shrinks: with 10 and 11 left it tries 11, while 10
        // would leave the range as it was.
        const int32_t middle = most - (most - least) / 2;
        if (Fits(middle)) {
            least = middle;
        } else {
            most = middle - 1;
        }
    }
    return least;
}

/// Leaves every line at the origin.
void TextLayout::BreakLines() {
    const std::vector<TextCluster>& clusters = shaped_.clusters;
    const auto offsetOf = [&](size_t index) { return index < clusters.size() ? clusters[index].offset : text_.size(); };
    const float height = lineHeight_ * fontSize_;
    lines_.clear();
    carets_.clear();

    LineBreaker breaker(clusters, ToEms(WrapWidth(), fontSize_));
    for (bool isLast = false; !isLast;) {
        const BrokenLine line = breaker.Next();
        isLast =
            breaker.done() || (settings_.truncate && (lines_.size() + 2) * height > settings_.area.height + kSlack);
        float pen = 0;
        for (size_t index = line.begin; index < line.end; ++index) {
            carets_.push_back({offsetOf(index), lines_.size(), pen * fontSize_});
            pen += clusters[index].advance;
        }
        // A wrapped line gets no caret at its end, as the next line's first has the same offset.
        // At a line break this caret is the one before the break's cluster. So caret and cluster
        // indices stay equal, which `firstCaret` below depends on.
        if (!line.wrapped || isLast) carets_.push_back({offsetOf(line.end), lines_.size(), pen * fontSize_});
        lines_.push_back({.begin = offsetOf(line.begin),
                          .end = offsetOf(line.end),
                          .bounds = {0, 0, line.width * fontSize_, height},
                          .firstCaret = line.begin,
                          .caretCount = carets_.size() - line.begin});
    }
}

void TextLayout::AlignLines() {
    const Rect& area = settings_.area;
    const Vector2 before = RoomBefore(settings_.alignment);
    const float height = lineHeight_ * fontSize_;
    // With y up, an area of 100 and two lines of 20 leave 60 spare; in the middle, the block
    // starts 30 below the top. For a text that is too high the spare room is negative, and it
    // sticks out.
    const float blockTop = area.yMax() - (area.height - lines_.size() * height) * before.y;
    for (size_t index = 0; index < lines_.size(); ++index) {
        TextLine& line = lines_[index];
        const float top = blockTop - index * height;
        line.bounds.x = area.x + (area.width - line.bounds.width) * before.x;
        line.bounds.y = top - height;
        line.baseline = top - ascent_ * fontSize_;
    }
    // Carets were laid out from x 0, so this must run exactly once after each `BreakLines`.
    for (TextCaret& caret : carets_) caret.x += lines_[caret.line].bounds.x;
}

const TextCaret& TextLayout::CaretAt(size_t offset) const {
    // An offset inside a cluster or tag goes back to the caret before it. In the rich text
    // "<b>a</b>" the first caret has offset 3, so offset 1 finds none before it and gets that one.
    const auto after = std::ranges::upper_bound(carets_, offset, {}, &TextCaret::offset);
    return after == carets_.begin() ? *after : *(after - 1);
}

const TextCaret& TextLayout::NearestCaret(Vector2 point) const {
    const auto line = std::ranges::partition_point(lines_, [&](const TextLine& l) { return l.bounds.y > point.y; });
    return NearestCaretOnLine(line - lines_.begin(), point.x);
}

const TextCaret& TextLayout::NearestCaretOnLine(size_t lineIndex, float x) const {
    const TextLine& line = lines_[std::min(lineIndex, lines_.size() - 1)];
    const std::span<const TextCaret> places = carets().subspan(line.firstCaret, line.caretCount);
    // Moves on once x reaches the midpoint to the next place: between carets at 0 and 10, x 4
    // stays at the first and x 5 takes the second.
    size_t index = 0;
    while (index + 1 < places.size() && x >= (places[index].x + places[index + 1].x) / 2) ++index;
    return places[index];
}

}  // namespace platform
