/*
 * Shifts and cuts a label's glyph quads, and draws plain rectangles as marks. setFraming only
 * stores the framing and marks the mesh dirty; ModifyMesh applies it when the mesh is built. The
 * view passes its marks through the same Framing::Apply, so they stay in line with the glyphs.
 */
#include "platform/controls/input_field_parts.h"

namespace platform {

std::optional<Rect> TextWindow::Framing::Apply(const Rect& rect) const {
    const Rect moved(rect.min() + shift, rect.size());
    if (!clip) return moved;
    if (!clip->Overlaps(moved)) return std::nullopt;
    return Rect::FromMinMax({std::max(moved.x, clip->x), std::max(moved.y, clip->y)},
                            {std::min(moved.xMax(), clip->xMax()), std::min(moved.yMax(), clip->yMax())});
}

void TextWindow::setFraming(const Framing& framing) {
    if (std::exchange(framing_, framing) == framing) return;
    if (const Ref<Graphic> label = GetComponent<Graphic>()) label->SetVerticesDirty();
}

void TextWindow::ModifyMesh(VertexStream& stream) {
    if (framing_ == Framing()) return;
    // Copied, because Clear empties the stream that the quads are read from.
    const std::vector<Vertex> corners(stream.vertices().begin(), stream.vertices().end());
    stream.Clear();
    // A label's mesh is upright quads, each from its lower left corner round to its lower right.
    for (size_t first = 0; first + 4 <= corners.size(); first += 4) {
        const Vertex& low = corners[first];
        const Vertex& high = corners[first + 2];
        const Rect glyph = Rect::FromMinMax(low.position.xy(), high.position.xy());
        const std::optional<Rect> shown = framing_.Apply(glyph);
        if (!shown) continue;
        const auto uvAt = [&](Vector2 point) {
            // Back to where the glyph was before the shift. A glyph from 10 to 20, shifted by -5
            // and clipped at 8, shows from 8 to 15; its left edge then samples at 13, which is 0.3
            // of the way across.
            point -= framing_.shift;
            return Vector2(Lerp(low.uv.x, high.uv.x, InverseLerp(glyph.x, glyph.xMax(), point.x)),
                           Lerp(low.uv.y, high.uv.y, InverseLerp(glyph.y, glyph.yMax(), point.y)));
        };
        stream.AddQuad(shown->min(), shown->max(), low.color, uvAt(shown->min()), uvAt(shown->max()));
    }
}

void TextMarks::FillMesh(VertexStream& stream) {
    for (const Rect& rect : rects_) stream.AddQuad(rect.min(), rect.max(), Color32(color()), {}, {});
}

}  // namespace platform
