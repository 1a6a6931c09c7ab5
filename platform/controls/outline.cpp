/*
 * Turns a graphic's mesh into five copies of itself: four shifted and recoloured, then the
 * untouched one. `ModifyMesh` sets the incoming mesh aside, empties the stream and refills it
 * through `AppendCopy`.
 */
#include "platform/controls/outline.h"

namespace platform {
namespace {

constexpr Vector2 kDiagonals[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

template <class Change>
void AppendCopy(VertexStream& stream, const VertexStream& original, Change change) {
    const int32_t first = stream.vertexCount();
    for (int32_t index = 0; index < original.vertexCount(); ++index) {
        UiVertex vertex = original.GetVertex(index);
        change(vertex);
        stream.AddVertex(vertex);
    }
    // Indices count from the start of their own mesh, so the vertices already in the stream are
    // added: with 4 to a copy, index 2 of the third copy becomes 10.
    const auto copyOf = [&](int32_t at) { return first + static_cast<int32_t>(original.indices()[at]); };
    for (int32_t at = 0; at < original.indexCount(); at += 3)
        stream.AddTriangle(copyOf(at), copyOf(at + 1), copyOf(at + 2));
}

}  // namespace

void Outline::setEffectColor(Color color) {
    if (std::exchange(color_, color) != color) MarkGraphic();
}

void Outline::setEffectDistance(Vector2 distance) {
    if (std::exchange(distance_, distance) != distance) MarkGraphic();
}

void Outline::ModifyMesh(VertexStream& stream) {
    if (stream.vertexCount() * (std::ssize(kDiagonals) + 1) > VertexStream::kMaxVertices) return;
    stream.Validate();
    static VertexStream original;
    original = stream;
    stream.Clear();

    const Color32 color(color_);
    for (const Vector2 diagonal : kDiagonals) {
        AppendCopy(stream, original, [&](UiVertex& vertex) {
            // Only the vertex colour's alpha survives: 128 here under an outline alpha of 128
            // gives 128 * 128 / 255 = 64.
            vertex.position += Vector3(Scale(distance_, diagonal));
            vertex.color = {color.r, color.g, color.b, static_cast<uint8_t>(color.a * vertex.color.a / 255)};
        });
    }
    // Last in the index list, so that it is drawn over the other four.
    AppendCopy(stream, original, [](UiVertex&) {});
}

void Outline::MarkGraphic() {
    if (const Ref<Graphic> graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

}  // namespace platform
