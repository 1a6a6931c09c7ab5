#include "shell/art/crisp_text.h"

#include <cmath>

#include "platform/canvas/canvas.h"

namespace shell {

float CrispText::ExtraScale() const {
    const Ref<Canvas> owner = canvas();
    if (!owner) return 1;
    const float canvasScale = owner->transform()->lossyScale().y;
    // A canvas scaled to nothing, or not at all finite, leaves the glyphs as they are.
    if (!(canvasScale > 0) || !std::isfinite(canvasScale)) return 1;
    const float ratio = transform()->lossyScale().y / canvasScale;
    return ratio >= 1 ? std::min(ratio, kMaxRasterScale) : 1;
}

void CrispText::OnLateUpdate() {
    if (std::abs(ExtraScale() - rasterScale_) > kRebuildThreshold) SetVerticesDirty();
}

void CrispText::FillMesh(VertexStream& stream) {
    if (!font()) return;
    rasterScale_ = ExtraScale();
    TextSettings finer = settings();
    finer.scaleFactor = pixelsPerUnit() * rasterScale_;
    const std::span<const Vertex> vertices = generator().Generate(text(), finer);
    stream.Clear();
    if (vertices.empty()) return;

    const float toUnits = 1 / finer.scaleFactor;
    const Vector2 first = vertices[0].position.xy() * toUnits;
    const Vector2 snap = PixelAdjustPoint(first) - first;
    for (size_t start = 0; start + 4 <= vertices.size(); start += 4) {
        for (size_t corner = 0; corner < 4; ++corner) {
            const Vertex& glyph = vertices[start + corner];
            UiVertex& out = quad_[corner];
            out.position = Vector3(glyph.position.xy() * toUnits + snap, glyph.position.z * toUnits);
            out.color = glyph.color;
            out.uv0 = {glyph.uv.x, glyph.uv.y, 0, 0};
        }
        stream.AddQuad(quad_);
    }
}

}  // namespace shell
