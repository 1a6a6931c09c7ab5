#pragma once

#include <functional>
#include <vector>

#include "framework/ui/register_types.h"
#include "platform/canvas/mask.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/support/allocation_counter.h"

namespace keln {

using platform::canvas_test::CanvasFixture;

/// Sprites cut from one texture of 64 by 64 at 100 pixels to the unit, on a canvas of as many: a pixel is a unit.
class ImageFixture : public CanvasFixture, protected CleanScreen {
protected:
    ImageFixture() { RegisterUiTypes(); }

    Ref<Sprite> Cut(Rect area, Vector4 border = {}, bool packed = true, Ref<PixelTexture> alpha = {}) const {
        return Create<Sprite>(texture, SpriteLayout{.textureRect = area, .border = border, .packed = packed}, alpha);
    }

    /// Its mesh after the next frame.
    static const VertexStream& MeshOf(const Graphic& graphic) {
        support::RunFrames(1);
        return graphic.canvasRenderer()->mesh();
    }
    /// The lower-left corner of each quad, which is its first vertex.
    static std::vector<Vector2> QuadCorners(const VertexStream& mesh) {
        std::vector<Vector2> corners;
        for (int32_t at = 0; at < mesh.vertexCount(); at += 4) corners.push_back(mesh.GetVertex(at).position.xy());
        return corners;
    }
    static Vector2 UvAt(const VertexStream& mesh, int32_t vertex) { return mesh.GetVertex(vertex).uv0.xy(); }

    /// Runs every fill into one stream, twice: once the stream has grown, the second round writes as many vertices
    /// and allocates nothing.
    static void ExpectWarmFillsAllocateNothing(const std::vector<std::function<void(VertexStream&)>>& fills) {
        VertexStream stream;
        const auto fillAll = [&] {
            int32_t vertices = 0;
            for (const auto& fill : fills) {
                stream.Clear();
                fill(stream);
                vertices += stream.vertexCount();
            }
            return vertices;
        };
        const int32_t first = fillAll();
        const support::AllocationCounter counter;
        EXPECT_EQ(fillAll(), first);
        EXPECT_EQ(counter.count(), 0u);
        EXPECT_GT(first, 0);
    }

    Ref<PixelTexture> texture = Create<PixelTexture>(64, 64);
};

}  // namespace keln
