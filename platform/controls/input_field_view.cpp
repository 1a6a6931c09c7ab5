/*
 * Scrolls a label's text within its rectangle and draws the caret, the selection and the
 * composition's underline behind it. ShowText only sets up the label; Update works from the layout
 * that results. There Scroll must run first, as it settles caret_ and framing_, which the glyphs
 * and the marks then share. OffsetUnder and CaretOnScreen rely on the framing of the last Update.
 */
#include "platform/controls/input_field_view.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/screen_space.h"
#include "platform/text/text.h"

namespace platform {
namespace {

constexpr const char* kMarksName = "Caret";
/// In lines: the room for accents and overhangs on a side where nothing is scrolled out of sight.
constexpr float kOverhang = 0.5f;
/// In lines: how wide a selected line break looks.
constexpr float kLineBreakWidth = 0.25f;

/// Around all its lines.
Rect BoundsOf(const TextLayout& layout) {
    // The y axis points up, so the last line gives the bottom and the first the top. Any line may
    // be the widest, so the carets give the width. The layout must have at least one line.
    Vector2 min = layout.lines().back().bounds.min();
    Vector2 max = layout.lines().front().bounds.max();
    for (const TextCaret& caret : layout.carets()) {
        min.x = std::min(min.x, caret.x);
        max.x = std::max(max.x, caret.x);
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace

void InputFieldView::setLabel(Ref<Text> label) {
    if (label_ == label) return;
    if (const Ref<TextWindow> window = label_ ? label_->GetComponent<TextWindow>() : nullptr) window->setFraming({});
    // The object stays in the scene with nothing to draw, and RequireMarks can find it again
    // beside the label.
    if (marks_) marks_->setRects({});
    marks_ = nullptr;
    label_ = label;
    scroll_ = {};
}

void InputFieldView::ShowText(std::string text, bool multiLine) {
    multiLine_ = multiLine;
    if (!label_) return;
    // One byte replaces one byte, so that the field's offsets still fit: "\r\n" becomes two
    // spaces.
    if (!multiLine)
        std::ranges::replace_if(
            text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    label_->setRichText(false);
    label_->setWrap(multiLine);
    label_->setTruncate(false);
    label_->setText(std::move(text));
}

void InputFieldView::Update(const std::optional<Cursor>& cursor) {
    if (!label_ || label_->sceneObject()->isBeingDestroyed()) return;
    const TextLayout& layout = label_->layout();
    Scroll(layout, cursor);

    Ref<TextWindow> window = label_->GetComponent<TextWindow>();
    // Added once the text first overflows. From then on it stays, and gets an empty framing when
    // the text fits again.
    if (!window && framing_.clip) window = label_->sceneObject()->AddComponent<TextWindow>();
    if (window) window->setFraming(framing_);

    rects_.clear();
    if (cursor) DrawMarks(layout, *cursor);
    if (marks_) marks_->setRects(rects_);
}

void InputFieldView::Scroll(const TextLayout& layout, const std::optional<Cursor>& cursor) {
    const Rect area = label_->rectTransform()->rect();
    const Rect text = BoundsOf(layout);
    const float caretWidth = cursor ? cursor->caretWidth : 0;
    // One line needs room for the caret after its last letter: a text of 150 with a caret of 1 in
    // an area of 100 can scroll by 51.
    scrollRange_ = multiLine_ ? Vector2(0, std::max(text.height - area.height, 0.0f))
                              : Vector2(std::max(text.width + caretWidth - area.width, 0.0f), 0);

    if (cursor) {
        const TextCaret& caret = layout.CaretAt(cursor->caret);
        const Rect& line = layout.lines()[caret.line].bounds;
        // Spaces hang over the end of a wrapped line; the caret does not follow them out.
        caret_ = {multiLine_ ? std::min(caret.x, area.xMax() - caretWidth) : caret.x, line.y, caretWidth, line.height};
        // Taken once, so that a later turn of the wheel is not undone until the caret moves again.
        if (std::exchange(followsCaret_, false)) {
            // The bounds are the least scroll that shows the caret's right edge and the greatest
            // that shows its left. In an area of 100, a caret from 140 to 141 allows 41 to 140, so
            // a scroll of 0 becomes 41 and one of 60 stays.
            scroll_.x = Clamp(scroll_.x, caret_.xMax() - text.x - area.width, caret_.x - text.x);
            scroll_.y = Clamp(scroll_.y, text.yMax() - caret_.y - area.height, text.yMax() - caret_.yMax());
        }
    }
    // Also pulls the text back when it has become shorter or the area larger.
    scroll_ = {Clamp(scroll_.x, 0.0f, scrollRange_.x), Clamp(scroll_.y, 0.0f, scrollRange_.y)};

    framing_ = {};
    // A text that fits stays where the label's own layout puts it, uncut.
    if (scrollRange_ == Vector2::kZero) return;
    const Vector2 shift =
        multiLine_ ? Vector2(0, area.yMax() - text.yMax() + scroll_.y) : Vector2(area.x - text.x - scroll_.x, 0);
    // By whole pixels, or the glyphs would blur.
    const float pixels = label_->pixelsPerUnit();
    framing_.shift = Vector2(RoundHalfEven(shift.x * pixels), RoundHalfEven(shift.y * pixels)) / pixels;
    const float lineHeight = layout.lines().front().bounds.height;
    // With scroll_.x at 0 of 51, the left side gets half a line of room and the right is cut at
    // the area's edge.
    const auto margin = [&](bool cuts) { return cuts ? 0 : kOverhang * lineHeight; };
    framing_.clip = Rect::FromMinMax(area.min() - Vector2(margin(scroll_.x > 0), margin(scroll_.y < scrollRange_.y)),
                                     area.max() + Vector2(margin(scroll_.x < scrollRange_.x), margin(scroll_.y > 0)));
}

bool InputFieldView::ScrollByLines(float lines) {
    if (!label_) return false;
    const float wanted = scroll_.y + lines * label_->layout().lines().front().bounds.height;
    const float allowed = Clamp(wanted, 0.0f, scrollRange_.y);
    // True only if the text has moved. One line has no vertical range, so the answer there is
    // false.
    return std::exchange(scroll_.y, allowed) != allowed;
}

void InputFieldView::DrawMarks(const TextLayout& layout, const Cursor& cursor) {
    RequireMarks();
    const bool selects = cursor.anchor != cursor.caret && !cursor.isComposition;
    // All marks share one colour, which works because the caret is left out while a selection
    // shows; an underline and the caret go together.
    marks_->setColor(selects ? cursor.selectionColor : cursor.caretColor);
    if (cursor.anchor != cursor.caret) AddSpan(layout, cursor);
    if (!selects && cursor.caretIsLit) AddMark(caret_);
}

void InputFieldView::AddSpan(const TextLayout& layout, const Cursor& cursor) {
    const TextCaret& from = layout.CaretAt(std::min(cursor.anchor, cursor.caret));
    const TextCaret& to = layout.CaretAt(std::max(cursor.anchor, cursor.caret));
    for (size_t index = from.line; index <= to.line; ++index) {
        const Rect& line = layout.lines()[index].bounds;
        const float left = index == from.line ? from.x : line.x;
        float right = index == to.line ? to.x : line.xMax() + kLineBreakWidth * line.height;
        if (multiLine_) right = std::min(right, label_->rectTransform()->rect().xMax());
        // Skips an empty piece, as when a selection ends at the very start of a line.
        if (right > left) AddMark({left, line.y, right - left, cursor.isComposition ? 1 : line.height});
    }
}

void InputFieldView::AddMark(const Rect& rect) {
    const std::optional<Rect> shown = framing_.Apply(rect);
    if (!shown) return;
    // The marks are the label's sibling, so a point goes through the parent's space: with the
    // label at 50 and scaled by 2, and the marks at 10, a point at 5 lands at 50 + 10 - 10 = 50.
    const auto toMarks = [&](Vector2 point) {
        return label_->transform()->localPosition().xy() + Scale(point, label_->transform()->localScale().xy()) -
               marks_->transform()->localPosition().xy();
    };
    rects_.push_back(Rect::FromMinMax(toMarks(shown->min()), toMarks(shown->max())));
}

/// They are the label's elder sibling, so that they are drawn first. A copied field has them already.
void InputFieldView::RequireMarks() {
    if (marks_) return;
    const Ref<Transform> label = label_->transform();
    const int32_t index = label->siblingIndex();
    if (label->parent() && index > 0) marks_ = label->parent()->GetChild(index - 1)->GetComponent<TextMarks>();
    if (marks_) return;
    const Ref<RectTransform> rect = RectTransform::Create(kMarksName, label->parent());
    rect->StretchToParent();
    // Taking the label's index puts the marks just before it, where the lookup above expects them.
    rect->setSiblingIndex(index);
    marks_ = rect->sceneObject()->AddComponent<TextMarks>();
}

std::optional<size_t> InputFieldView::OffsetUnder(Vector2 screenPoint, Ref<Camera> camera) const {
    const std::optional<Vector2> point =
        label_ ? ScreenToLocal(*label_->rectTransform(), screenPoint, camera) : std::nullopt;
    if (!point) return std::nullopt;
    // The layout knows nothing of scrolling, so the shift is taken off the point first.
    return label_->layout().NearestCaret(*point - framing_.shift).offset;
}

Rect InputFieldView::CaretOnScreen() const {
    const Ref<Canvas> canvas = label_ ? label_->canvas() : nullptr;
    if (!canvas) return {};
    const auto toScreen = [&](Vector2 point) {
        // caret_ is kept unscrolled, so the shift is added here.
        return WorldToScreen(canvas->eventCamera(),
                             label_->transform()->TransformPoint(Vector3(point + framing_.shift)));
    };
    return Rect::FromMinMax(toScreen(caret_.min()), toScreen(caret_.max()));
}

}  // namespace platform
