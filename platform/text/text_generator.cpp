#include "platform/text/text_generator.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/text/font.h"

namespace platform {
namespace {

/// In pixels to the em. Outside these, glyphs are drawn at the nearer one and their quads are scaled.
constexpr float kSmallestRasterSize = 2;
constexpr float kLargestRasterSize = 256;
/// Above this, a pen that is off by half a pixel no longer shows as uneven spacing.
constexpr float kLargestShiftedSize = 32;
/// The pixels that one text may take up in the atlas, reckoning an em square for each different glyph.
constexpr float kAtlasShare = GlyphAtlas::kLargestSide * GlyphAtlas::kLargestSide / 8;

Color32 ColorOf(const TextCluster& cluster, Color base) {
    if (!cluster.color) return Color32(base);
    const Color own = cluster.color->ToColor();
    return Color32(own.WithAlpha(own.a * Clamp01(base.a)));
}

}  // namespace

std::span<const Vertex> TextGenerator::Generate(std::string_view text, const TextSettings& settings) {
    Clear();
    layout_.Update(text, settings);
    const float pixelsPerEm = layout_.fontSize() * settings.scaleFactor;
    if (!settings.font || !(pixelsPerEm > 0) || std::isinf(pixelsPerEm)) return {};

    ListGlyphs(settings);
    const float magnification = FetchGlyphs(*settings.font, pixelsPerEm);
    for (const Quad& quad : quads_) AddVertices(quad, magnification);
    hasResult_ = true;
    return vertices_;
}

void TextGenerator::Clear() {
    quads_.clear();
    vertices_.clear();
    hasResult_ = false;
}

void TextGenerator::ListGlyphs(const TextSettings& settings) {
    const ShapedText& shaped = layout_.shaped();
    const std::span<const TextCaret> carets = layout_.carets();
    // The last caret stands after all that is shown.
    for (size_t index = 0; index + 1 < carets.size(); ++index) {
        const TextCluster& cluster = shaped.clusters[index];
        const Vector2 start(carets[index].x, layout_.lines()[carets[index].line].baseline);
        const Color32 color = ColorOf(cluster, settings.color);
        for (const ShapedText::Glyph& glyph :
             std::span(shaped.glyphs).subspan(cluster.firstGlyph, cluster.glyphCount)) {
            if (quads_.size() == kMaxGlyphs) {
                Log::Warning(fmt::format("A text is too long for one mesh: only {} glyphs are shown", kMaxGlyphs));
                return;
            }
            const Vector2 pen = (start + glyph.offset * layout_.fontSize()) * settings.scaleFactor;
            quads_.push_back({{.id = glyph.id, .style = cluster.style}, pen, color, nullptr});
        }
    }
}

float TextGenerator::LargestRasterSize(float wanted) const {
    if (quads_.size() * wanted * wanted <= kAtlasShare) return wanted;
    std::vector<std::pair<uint32_t, FontStyle>> used;
    for (const Quad& quad : quads_) used.emplace_back(quad.key.id, quad.key.style);
    std::ranges::sort(used);
    const auto different = std::unique(used.begin(), used.end()) - used.begin();
    return std::min(wanted, std::sqrt(kAtlasShare / different));
}

float TextGenerator::FetchGlyphs(Font& font, float pixelsPerEm) {
    const float rasterSize = LargestRasterSize(std::clamp(pixelsPerEm, kSmallestRasterSize, kLargestRasterSize));
    const int32_t size = RoundToInt(rasterSize * GlyphKey::kSizeSteps);
    const bool isScaled = rasterSize != pixelsPerEm;
    const float shiftSteps = !isScaled && pixelsPerEm <= kLargestShiftedSize ? GlyphKey::kShiftSteps : 1;
    for (Quad& quad : quads_) {
        // Quads lie on whole pixels; what is left of the pen's place goes into the bitmap.
        const float steps = RoundHalfEven(quad.pen.x * shiftSteps);
        quad.pen = {std::floor(steps / shiftSteps), std::floor(quad.pen.y + 0.5f)};
        quad.key.size = size;
        quad.key.shift = std::clamp(RoundToInt(steps - quad.pen.x * shiftSteps), 0, GlyphKey::kShiftSteps - 1);
        quad.glyph = font.GetGlyph(quad.key);
    }
    font.PlaceNewGlyphs();
    return isScaled ? pixelsPerEm * GlyphKey::kSizeSteps / size : 1;
}

void TextGenerator::AddVertices(const Quad& quad, float magnification) {
    const Rect& uv = quad.glyph->uv;
    if (uv.width == 0) return;
    const Vector2 min = quad.pen + quad.glyph->quad.min() * magnification;
    const Vector2 max = quad.pen + quad.glyph->quad.max() * magnification;
    vertices_.push_back({{min.x, min.y, 0}, quad.color, uv.min()});
    vertices_.push_back({{min.x, max.y, 0}, quad.color, {uv.x, uv.yMax()}});
    vertices_.push_back({{max.x, max.y, 0}, quad.color, uv.max()});
    vertices_.push_back({{max.x, min.y, 0}, quad.color, {uv.xMax(), uv.y}});
}

}  // namespace platform
