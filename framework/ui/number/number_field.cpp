/*
 * Draws a number as columns of glyph sprites, each column a window onto one endless strip made of
 * the supported characters in order. Setters note what went stale through invalidate, and FillMesh
 * works it off in a fixed order: style measures the glyphs and makes the columns, size places
 * them, data points each drawn one at its character. A new value jumps, counts through the numbers
 * between or rolls the columns along the strip. Counting and rolling share `_process`, so
 * StopChange ends whichever runs. A roll moves the columns' `y` directly, without applying the
 * text again.
 */
#include "framework/ui/number/number_field.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "framework/ui/images/image_core.h"
#include "platform/canvas/canvas.h"
#include "platform/core/composite_format.h"
#include "platform/core/error.h"
#include "platform/core/number_format.h"
#include "platform/core/number_parse.h"
#include "platform/core/numeric.h"
#include "platform/core/utf.h"
#include "platform/device/frame_time.h"
#include "platform/math/random.h"

namespace keln {
namespace {

// Bounds the glyph loop of one column, so that extreme sizes cannot fill the mesh without end.
constexpr int32_t kMaxGlyphsPerColumn = 1002;
/// The colour of a margin piece's faded edge.
constexpr Color alplaColor{1, 1, 1, 0};

/// -1 or 1, and 1 for 0.
float SignOf(float value) { return value >= 0 ? 1.0f : -1.0f; }

// Multiplies channel by channel: white leaves a colour as it is, and `alplaColor` clears its alpha
// but keeps its red, green and blue.
Color Tint(Color color, Color by) { return {color.r * by.r, color.g * by.g, color.b * by.b, color.a * by.a}; }

}  // namespace

// ---- settings ----

void NumberField_Dll::setSupportChars(std::string chars) {
    if (chars == _supportChars) return;
    _supportChars = std::move(chars);
    // In UTF-16 one unit stands for one glyph, and its index is the glyph's row in the strip.
    _strip = ToUtf16(_supportChars);
    invalidate(InvalidateType::Style);
}

void NumberField_Dll::setPrefix(std::string prefix) {
    if (prefix == _prefix) return;
    _prefix = std::move(prefix);
    invalidate(InvalidateType::Style);
}

void NumberField_Dll::setAsset(Ref<SpriteCollection_Dll> asset) {
    // Two empty references count as the same asset.
    if (_asset ? _asset == asset : !asset) return;
    _asset = asset;
    // The choice of material depends on the asset's alpha texture, so the material is refreshed
    // along with the mesh.
    SetMaterialDirty();
    invalidate(InvalidateType::Style);
}

void NumberField_Dll::setNumFigures(int32_t count) {
    // Zero and negative counts become one column.
    count = std::max(count, 1);
    if (count == _numFigure) return;
    _numFigure = count;
    invalidate(InvalidateType::Style);
}

void NumberField_Dll::setFormat(std::string format) {
    if (format == _format) return;
    _format = std::move(format);
    // Size is enough, because FillMesh adds Data to it and so applies the text in its new format.
    invalidate(InvalidateType::Size);
}

void NumberField_Dll::setAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    invalidate(InvalidateType::Size);
}

void NumberField_Dll::setLetterSpace(float space) {
    if (space == _letterSpace) return;
    _letterSpace = space;
    invalidate(InvalidateType::Size);
}

void NumberField_Dll::setMargin(Vector2 margin) {
    // `x` is the upper margin and `y` the lower one, as LayoutColumns reads them.
    if ((margin - _margin).sqrMagnitude() < 1e-10f) return;
    _margin = margin;
    invalidate(InvalidateType::Size);
}

void NumberField_Dll::setUseSeperator(bool use) {
    if (use == _useSeperator) return;
    _useSeperator = use;
    invalidate(InvalidateType::Data);
}

void NumberField_Dll::setValueType(ValueType type) {
    if (type == _valueType) return;
    _valueType = type;
    invalidate(InvalidateType::Data);
}

// ---- values ----

void NumberField_Dll::setValue(int64_t value) {
    // Negative values are drawn as 0.
    value = std::max<int64_t>(value, 0);
    if (value == _value) {
        // A count heading elsewhere would otherwise carry the field away from the value just asked for.
        if (_counting) {
            StopChange();
            _targetValue = value;
            invalidate(InvalidateType::Data);
        }
        return;
    }
    // Checked before the new value is stored, so a bad mode leaves value and target as they were.
    if (changeMode != NumberChangeMode::Sudden && changeMode != NumberChangeMode::CharByChar &&
        changeMode != NumberChangeMode::Roll) {
        throw ArgumentOutOfRangeError("changeMode",
                                      fmt::format("{} is no change mode", static_cast<int32_t>(changeMode)));
    }
    if (!isActiveAndEnabled()) {
        // Kept, and drawn when the field is next enabled.
        StopChange();
        _value = value;
        _targetValue = value;
        invalidate(InvalidateType::Data);
        return;
    }
    switch (changeMode) {
        case NumberChangeMode::Sudden:
            StopChange();
            _value = value;
            invalidate(InvalidateType::Data);
            break;
        case NumberChangeMode::CharByChar:
            _targetValue = value;
            StartCount();
            break;
        case NumberChangeMode::Roll:
            _targetValue = value;
            StartRoll();
            break;
    }
    // The rewind makes a clip that is still playing start over, and sampling at once applies its
    // first pose without waiting for the next frame.
    if (_animation) {
        _animation->Rewind();
        _animation->Play(PlayMode::StopAll);
        _animation->Sample();
    }
}

// The first number becomes the starting point and the second goes through setValue: {100, 250} in
// CharByChar mode counts from 100 up to 250.
void NumberField_Dll::SetFieldValue(LuaStruct<int64_t, int64_t> change) {
    _value = change.value0;
    setValue(change.value1);
}

// A text field keeps the text as it is. A number field parses it, and text that is no integer
// counts as 0.
void NumberField_Dll::SetFieldValue(std::string text) {
    if (_valueType == ValueType::String) {
        if (text == _rawtext) return;
        _rawtext = std::move(text);
        invalidate(InvalidateType::Data);
        return;
    }
    // White space around the number is allowed.
    setValue(TryParseNumber<int64_t>(text).value_or(0));
}

std::string NumberField_Dll::GetFieldValue(std::type_identity<std::string>) const {
    // Plain digits, without prefix, grouping or format. During a count this is the number reached
    // so far, during a roll already the target.
    return _valueType == ValueType::String ? _rawtext : std::to_string(_value);
}

// ---- textures ----

Ref<Texture> NumberField_Dll::mainTexture() const {
    if (_asset && _asset->mainTexture()) return _asset->mainTexture();
    return PixelTexture::White();
}

Ref<Material> NumberField_Dll::material() const {
    // A material set on the field wins over the one chosen for a separate alpha texture.
    if (ownMaterial()) return ownMaterial();
    if (_asset && _asset->alphaTexture()) return ImageCore::defaultETC1GraphicMaterial();
    return Graphic::material();
}

float NumberField_Dll::pixelsPerUnit() const {
    const Ref<Canvas> owner = canvas();
    // A canvas reference of 50 gives 2 and one of 100 gives 1, as does having no canvas.
    return owner ? 100 / owner->referencePixelsPerUnit() : 1;
}

void NumberField_Dll::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    // The alpha texture is handed to the renderer apart from the material; null removes that of an
    // earlier asset.
    if (isActiveAndEnabled()) canvasRenderer()->alphaTexture = _asset ? _asset->alphaTexture() : nullptr;
}

// ---- life ----

void NumberField_Dll::OnEnable() {
    // Marking every stage makes the next draw create new columns, which also clears away offsets
    // that a stopped roll left between two glyphs.
    invalidate(InvalidateType::All);
    MaskableGraphic::OnEnable();
}

void NumberField_Dll::OnDisable() {
    StopChange();
    // Also ends a waiting MarkLayoutNextFrame, which `_process` does not hold.
    StopAllRoutines();
    MaskableGraphic::OnDisable();
}

void NumberField_Dll::OnDestroy() {
    StopChange();
    StopAllRoutines();
    MaskableGraphic::OnDestroy();
}

void NumberField_Dll::OnRectChanged() {
    MaskableGraphic::OnRectChanged();
    invalidate(InvalidateType::Size);
}

void NumberField_Dll::invalidate(InvalidateType flags) {
    // Recorded before the check, so a change made while inactive is still pending when the field
    // is enabled.
    _invalidCache.Add(flags);
    if (!isActiveAndEnabled()) return;
    SetVerticesDirty();
    // A mark set in the middle of a layout pass is put off to the next frame.
    if (Layout::isRebuilding()) {
        StartRoutine(MarkLayoutNextFrame());
    } else {
        Layout::MarkForRebuild(rectTransform());
    }
}

Routine NumberField_Dll::MarkLayoutNextFrame() {
    co_yield Wait::Frame();
    Layout::MarkForRebuild(rectTransform());
}

// ---- drawing ----

bool NumberField_Dll::fontIsStale() const {
    return !_font || _font->chars.size() != _strip.size() || !(_font->_asset ? _font->_asset == _asset : !_asset);
}

// Needs an asset, which the callers check. The font is filled as a local and moved into place
// after the loop, so a missing glyph throws without harming the old one. Glyphs 20, 30 and 24 wide
// and 40 high each give a `_size` of {30, 120} and a `_rowHeight` of 40.
void NumberField_Dll::BuildStyle() {
    if (fontIsStale()) {
        auto font = std::make_unique<number_font>();
        font->_asset = _asset;
        font->chars.reserve(_strip.size());
        for (size_t i = 0; i < _strip.size(); ++i) {
            const std::string key = ToUtf8(std::u16string_view(&_strip[i], 1));
            std::shared_ptr<SpriteInfo> info;
            if (!_asset->TryGetInfo(key, info) || !info) {
                throw ArgumentError(key + " not support by the Asset " + _asset->name());
            }
            if (!info->sprite) throw ArgumentError(fmt::format("{0} {1} sprite lost", _asset->name(), i));
            const Ref<Sprite>& sprite = info->sprite;
            const char_info glyph{sprite->outerUv(), sprite->rect().size(), sprite->padding()};
            font->_size.x = std::max(font->_size.x, glyph.size.x);
            font->_size.y += glyph.size.y;
            // The last glyph's height stands for all rows, so the strip arithmetic is exact when
            // the glyphs are equally high.
            font->_rowHeight = glyph.size.y;
            font->chars.push_back(glyph);
        }
        _font = std::move(font);
    }
    _columns.assign(static_cast<size_t>(_numFigure), column{});
    for (int32_t i = 0; i < _numFigure; ++i) _columns[i].index = i;
    // The new columns have neither place nor character yet, so both later stages must follow.
    _invalidCache.Add(InvalidateType::Size | InvalidateType::Data);
}

int32_t NumberField_Dll::drawnColumns() const {
    // The smallest of text length, allowed figures and existing columns, which keeps indexing into
    // `_columns` in range.
    return static_cast<int32_t>(std::min<int64_t>({_renderCount, _numFigure, static_cast<int64_t>(_columns.size())}));
}

// Glyphs are scaled to fill the height between the margins. With a height of 100, margins of 10
// and 10 and rows of 40 the scale is 2; three columns 30 wide with a letter space of 5 then take
// 190, and centred in a width of 250 they start at 30, 95 and 160.
void NumberField_Dll::LayoutColumns() {
    if (!_font) return;
    const Rect& area = rectTransform()->rect();
    const Vector2 pivot = rectTransform()->pivot();
    const float scale = (area.height - _margin.x - _margin.y) / _font->_rowHeight;
    const int32_t n = std::min(_renderCount, _numFigure);
    const float total = _font->_size.x * static_cast<float>(n) * scale + _letterSpace * static_cast<float>(n - 1);
    float start = 0;
    if (_alignment == TextAlignment::Center) start = (area.width - total) * 0.5f;
    if (_alignment == TextAlignment::Right) start = area.width - total;
    for (column& cell : _columns) {
        cell.x = start + (_font->_size.x * scale + _letterSpace) * static_cast<float>(cell.index);
        cell.fieldH = area.height;
        cell.marginUp = _margin.x;
        cell.marginDown = _margin.y;
        // Columns are measured from the rectangle's lower left corner, but vertices from the
        // pivot: 200 by 100 with a centred pivot shifts by (-100, -50).
        cell.pivotOffset = {-pivot.x * area.width, -pivot.y * area.height};
    }
}

std::string NumberField_Dll::GroupedOrPlain(int64_t value) const {
    std::string text;
    AppendGroupedOrPlain(text, value);
    return text;
}

void NumberField_Dll::AppendGroupedOrPlain(std::string& text, int64_t value) const {
    // Appended, so that a count, which draws a new value every frame, makes no text on the heap.
    if (!_useSeperator || !TryAppendNumber(text, Number(value), "##,###")) {
        // Room for the longest 64-bit value, 19 digits and a sign.
        char digits[20];
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
    }
}

std::string NumberField_Dll::ValueText() const {
    std::string text;
    AppendValueText(text);
    return text;
}

// Text fields skip formatting. For numbers a working format takes the place of the grouping, so
// `_useSeperator` then has no effect.
void NumberField_Dll::AppendValueText(std::string& text) const {
    if (_valueType == ValueType::String) {
        text += _rawtext;
        return;
    }
    // Content writes these formats, so a bad one falls back to the plain text instead of reaching printf.
    if (!_format.empty() && TryAppendComposite(text, _format, {Number(_value)})) return;
    AppendGroupedOrPlain(text, _value);
}

int32_t NumberField_Dll::IndexInStrip(char16_t unit) const {
    const size_t at = _strip.find(unit);
    return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

// Sets each drawn column's offset to row height times glyph index: with rows of 40 and the strip
// "0123456789", a 7 gets 280. Text longer than the columns loses its end, not its start.
void NumberField_Dll::ApplyData() {
    if (!_font) return;
    _shown.assign(_prefix);
    AppendValueText(_shown);
    const auto length = static_cast<int32_t>(std::min<size_t>(Utf16Length(_shown), INT32_MAX));
    // Centred and right-aligned columns start at a place that depends on how many there are.
    if (length != _renderCount) {
        _renderCount = length;
        LayoutColumns();
    }
    const int32_t n = drawnColumns();
    int32_t i = 0;
    for (const char16_t unit : Utf16Units(_shown)) {
        if (i == n) break;
        // Outside the strip, -1 shows the strip's last glyph.
        _columns[i++].y = _font->_rowHeight * static_cast<float>(IndexInStrip(unit));
    }
}

void NumberField_Dll::FillMesh(VertexStream& stream) {
    if (!_asset) return;
    // BuildStyle adds Size and Data, and the size step adds Data, so a stale stage pulls in the
    // ones after it.
    if (_invalidCache.Contains(InvalidateType::Style)) BuildStyle();
    if (_invalidCache.Contains(InvalidateType::Size)) {
        LayoutColumns();
        _invalidCache.Add(InvalidateType::Data);
    }
    if (_invalidCache.Contains(InvalidateType::Data)) ApplyData();
    // Cleared once the stages have run; if BuildStyle throws, the flags stay pending for the next
    // draw.
    _invalidCache.Clear();
    stream.Clear();
    const int32_t n = drawnColumns();
    for (int32_t i = 0; i < n; ++i) AddColumn(stream, _columns[i]);
}

// Walks the strip from the top of the window down. With rows of 40, ten glyphs, a height of 100,
// margins of 10 and a `y` of 280, the scale is 2 and glyph 7 fills the body from 10 to 90. Glyph 6
// lies above it from 90 to 170 and glyph 8 below from -70 to 10, so just their edges show in the
// margins.
void NumberField_Dll::AddColumn(VertexStream& stream, const column& cell) const {
    const float R = _font->_rowHeight;
    const auto N = static_cast<int64_t>(_font->chars.size());
    const float S = _font->_size.y;
    const float widest = _font->_size.x;
    const float s = (cell.fieldH - cell.marginUp - cell.marginDown) / R;
    // The comparisons are negated so that NaN is turned away too, as are the infinities that an
    // empty row height gives.
    if (!(R > 0) || N == 0 || !(S > 0) || !std::isfinite(s) || !std::isfinite(cell.y)) return;
    const float top = cell.fieldH - cell.marginUp;
    const float bottom = cell.marginDown;
    const Color opaque = color();
    const Color32 solid(Tint(opaque, Color::kWhite));
    const Color32 faded(Tint(opaque, alplaColor));

    // Takes the lower edge first, with `low` as its colour and `high` for the upper one. `first`
    // is read before the vertices are added, so the triangles refer to this quad and not to
    // earlier ones.
    const auto piece = [&](float left, float right, float y0, float y1, float v0, float v1, const Vector4& uv,
                           Color32 low, Color32 high) {
        const int32_t first = stream.vertexCount();
        const Vector2 shift = cell.pivotOffset;
        stream.AddVertex({left + shift.x, y0 + shift.y, 0}, low, {uv.x, v0});
        stream.AddVertex({right + shift.x, y0 + shift.y, 0}, low, {uv.z, v0});
        stream.AddVertex({right + shift.x, y1 + shift.y, 0}, high, {uv.z, v1});
        stream.AddVertex({left + shift.x, y1 + shift.y, 0}, high, {uv.x, v1});
        stream.AddTriangle(first, first + 2, first + 1);
        stream.AddTriangle(first, first + 3, first + 2);
    };

    // Brings any offset into one turn of the strip: with a length of 400, 680 becomes 280 and -40
    // becomes 360.
    float d = cell.y - S * std::floor(cell.y / S);
    // Starts one row early, for the glyph that reaches into the upper margin.
    int64_t f = SaturatingCast<int64_t>(std::trunc(d / R)) - 1;
    for (int32_t glyphs = 0; glyphs < kMaxGlyphsPerColumn; ++glyphs) {
        // Index and offset move together, so the glyph's place stays the same. With `y` at 0 the
        // walk starts at -1, which becomes glyph 9 with `d` at 400, directly above glyph 0.
        if (f >= N) {
            f -= N;
            d -= S;
        }
        if (f < 0) {
            f += N;
            d += S;
        }
        // Uneven glyph heights can leave the walk off the strip; it draws nothing further then.
        if (f < 0 || f >= N) return;
        // The glyph's lower edge above the field's bottom, in unscaled strip units.
        const float c = cell.marginDown / s + d - R * static_cast<float>(f);
        // The walk goes downwards, so the first glyph wholly below the field ends it.
        if (!(c + R > 0)) return;
        const char_info& glyph = _font->chars[static_cast<size_t>(f)];
        // Advanced here because the `continue` below would otherwise meet the same glyph again.
        ++f;
        const Vector4& uv = glyph.uv;
        const Vector4& pad = glyph.padding;
        // Padding is cut from the quad's bottom and top, as the texture rectangle does not cover
        // it.
        const float B = (c + pad.y) * s;
        const float T = (c + R - pad.w) * s;
        const float V = (R - pad.y - pad.w) * s;
        // A glyph that is all padding has nothing to draw, and `V` is a divisor below.
        if (!(V > 0)) continue;
        // Narrower glyphs are centred in the widest one's column.
        const float k = cell.x + (widest - glyph.size.x) * s * 0.5f;
        const float left = k + pad.x;
        const float right = k + glyph.size.x * s - pad.z;
        const float span = uv.w - uv.y;
        if (cell.marginUp > 0 && !(B > cell.fieldH || T < top)) {
            // Texture coordinates are cropped in proportion to the cut. For a glyph from 80 to 160
            // and a margin from 90 to 100, an eighth goes at the bottom and six eighths at the
            // top, leaving the eighth that is seen.
            const float v0 = B < top ? uv.y + (top - B) / V * span : uv.y;
            const float v1 = T > cell.fieldH ? uv.w - (T - cell.fieldH) / V * span : uv.w;
            piece(left, right, std::max(B, top), std::min(T, cell.fieldH), v0, v1, uv, solid, faded);
        }
        if (!(B > top || T < bottom)) {
            const float v0 = B < bottom ? uv.y + (bottom - B) / V * span : uv.y;
            const float v1 = T > top ? uv.w - (T - top) / V * span : uv.w;
            piece(left, right, std::max(B, bottom), std::min(T, top), v0, v1, uv, solid, solid);
        }
        if (cell.marginDown > 0 && !(T < 0 || B > bottom)) {
            const float v0 = B < 0 ? uv.y - B / V * span : uv.y;
            const float v1 = T > bottom ? uv.w - (T - bottom) / V * span : uv.w;
            piece(left, right, std::max(B, 0.0f), std::min(T, bottom), v0, v1, uv, faded, solid);
        }
    }
}

// ---- layout ----

void NumberField_Dll::CalculateLayoutInputHorizontal() {
    // Layout can ask before the first draw. The flag stays set, so FillMesh runs BuildStyle again,
    // which keeps a font that still fits.
    if (_asset && _invalidCache.Contains(InvalidateType::Style)) BuildStyle();
    if (!_font || !_asset) {
        _preferSize = {};
        return;
    }
    const float height = rectTransform()->rect().height;
    const auto n = static_cast<float>(std::min<size_t>(static_cast<size_t>(_numFigure), Utf16Length(ValueText())));
    // The same scale as in LayoutColumns. The maximum keeps an empty text from taking off a letter
    // space.
    _preferSize.x = (height - _margin.x - _margin.y) / _font->_rowHeight *
                    (_font->_size.x * n + _letterSpace * std::max(0.0f, n - 1));
    _preferSize.y = _font->_size.y + _margin.x + _margin.y;
}

// ---- changes ----

void NumberField_Dll::StopChange() {
    _process.Stop();
    _process = {};
    _counting = false;
}

void NumberField_Dll::StartCount() {
    if (_valueType != ValueType::Number) return;
    StopChange();
    _counting = true;
    _process = StartRoutine(Count());
}

Routine NumberField_Dll::Count() {
    const double startTime = Time::time();
    // A count that replaces another sets out from the number reached so far.
    const int64_t startValue = _value;
    const int64_t endValue = _targetValue;
    const float duration = charUpdataDuration;
    while (true) {
        co_yield Wait::Frame();
        // Single precision, as the duration is, so that t is exactly 1 once exactly the duration has passed.
        const float t = static_cast<float>(Time::time() - startTime) / duration;
        // Written so that a zero duration, whose t is NaN, ends at once.
        if (!(t < 1)) {
            _value = endValue;
            invalidate(InvalidateType::Data);
            _process = {};
            _counting = false;
            co_return;
        }
        // In double: the difference of two large values would overflow as an integer.
        const double shown = static_cast<double>(startValue) +
                             (static_cast<double>(endValue) - static_cast<double>(startValue)) * static_cast<double>(t);
        // Cut towards zero: from 0 to 10 at a `t` of 0.37 this shows 3. The cast saturates because
        // a double near the largest value can round up past it.
        const auto next = SaturatingCast<int64_t>(std::trunc(shown));
        // Frames that stay on the same whole number cost no redraw.
        if (next != _value) {
            _value = next;
            invalidate(InvalidateType::Data);
        }
    }
}

// Brings the columns to the present value first, so that the roll sets out from what is shown,
// then gives each drawn column its own target and speed.
void NumberField_Dll::StartRoll() {
    if (_valueType != ValueType::Number) return;
    StopChange();
    // Before the first draw there are no columns to roll: make them from the pending settings.
    if (_asset && (_invalidCache.Contains(InvalidateType::Style) || !_font)) BuildStyle();
    if (_asset && _invalidCache.Contains(InvalidateType::Size)) LayoutColumns();
    if (_asset && _invalidCache.Contains(InvalidateType::Data | InvalidateType::Size)) {
        ApplyData();
        // With flags still pending, the next FillMesh would apply the text and overwrite the
        // rolling offsets.
        _invalidCache.Clear();
    }
    // Without glyphs there is nothing to roll, so the value jumps.
    if (!_font || !_asset) {
        _value = _targetValue;
        invalidate(InvalidateType::Data);
        return;
    }
    const std::u16string text = ToUtf16(GroupedOrPlain(_targetValue));
    const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    if (length != _renderCount) {
        _renderCount = length;
        LayoutColumns();
    }
    const float R = _font->_rowHeight;
    const float S = _font->_size.y;
    const float direction = SignOf(rollSpeed);
    // At most `_renderCount`, by now the text's length, so `text[i]` stays in range.
    const int32_t n = drawnColumns();
    for (int32_t i = 0; i < n; ++i) {
        column& cell = _columns[i];
        const auto k = static_cast<float>(IndexInStrip(text[i]));
        cell.tweening = true;
        // Whole turns are added so that the column passes the strip before it lands. With rows of
        // 40, a strip of 400 and `y` at 280, a 3 rolling upwards gets 120 + 400 * 3 = 1320, which
        // wraps to 120, the row of the 3. Downwards it gets 120 - 400 = -280, which wraps to the
        // same row.
        cell.targetY = R * k + S * (2 * direction + std::ceil(cell.y / S));
        const float draw = std::clamp(SharedRandom::NextFloat(), 0.0f, 1.0f);
        const float factor = rollSpeedMultipleRange.x + (rollSpeedMultipleRange.y - rollSpeedMultipleRange.x) * draw;
        // The random factor lets columns arrive at different times. A range of 0.5 to 1.5 with a
        // draw of 0.75 gives 1.25, which is held at 1.
        cell.velocity = rollSpeed * std::clamp(factor, 0.2f, 1.0f);
    }
    // Stored at the start, so asking for the same number during the roll returns early in setValue
    // and does not restart it.
    _value = _targetValue;
    _process = StartRoutine(Roll());
}

Routine NumberField_Dll::Roll() {
    double last = Time::time();
    const float direction = SignOf(rollSpeed);
    while (true) {
        co_yield Wait::Frame();
        const double now = Time::time();
        const auto dt = static_cast<float>(now - last);
        last = now;
        const int32_t n = drawnColumns();
        if (n == 0) {
            SetVerticesDirty();
            _process = {};
            co_return;
        }
        bool rolling = false;
        for (int32_t i = 0; i < n; ++i) {
            column& cell = _columns[i];
            if (!cell.tweening) continue;
            // A velocity of 5 over a frame of 0.02 seconds moves the strip by 10.
            cell.y += dt * 100 * cell.velocity;
            // A column without speed would never arrive: it stops on its glyph at once.
            if (cell.velocity != 0 && SignOf(cell.targetY - cell.y) == direction) {
                rolling = true;
            } else {
                // Placed exactly on the target, so a long frame that carried the column past it
                // leaves no offset.
                cell.y = cell.targetY;
                cell.tweening = false;
            }
        }
        // Just the vertices are marked: going through invalidate would ask for layout in every
        // frame, though a roll changes no widths.
        SetVerticesDirty();
        if (!rolling) {
            _process = {};
            co_return;
        }
    }
}

}  // namespace keln
