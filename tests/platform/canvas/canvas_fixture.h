/*
 * Lets canvas tests ask for the colour at a point of the screen without a graphics processor.
 * `CanvasFixture` sets up the screen and canvas and adds graphics; `ColorAt` runs a frame, during
 * which the installed `PixelProbe` receives the batches and evaluates that single point.
 */
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "platform/canvas/canvas.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/core/error.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/screen.h"
#include "tests/platform/graphics/kept_screen.h"
#include "tests/platform/scene/made_objects.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform::canvas_test {

inline constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

/// Whether the point lies in the triangle, whichever way that runs.
inline bool Covers(Vector2 a, Vector2 b, Vector2 c, Vector2 point) {
    // The sign tells on which side of an edge the point lies; inside, the three signs agree, and a
    // point on an edge counts as inside.
    const auto side = [&](Vector2 from, Vector2 to) { return Cross(Vector3(to - from), Vector3(point - from)).z; };
    // The braces select the `std::minmax` that returns values; the one for two arguments returns
    // references.
    const auto [least, most] = std::minmax({side(a, b), side(b, c), side(c, a)});
    return (least >= 0 || most <= 0) && least != most;
}

/// Works out one pixel from a frame's batches as a graphics processor would, with no textures or blending.
class PixelProbe final : public GraphicsDevice {
public:
    PixelProbe() { Install(this); }
    ~PixelProbe() override { Install(nullptr); }

    /// Runs a frame, and gives the vertex colour that was written there last.
    Color ColorAt(Vector2 point) {
        // Must be set before the frame runs, as `Draw` reads it.
        point_ = point;
        color_ = Color::kClear;
        support::RunFrames(1);
        // `stencil_` is not cleared between frames, so a mask has to undo its own bits.
        EXPECT_EQ(stencil_, 0) << "a mask has left its bits behind";
        return color_;
    }

    /// Of the vertex that `ColorAt` reported.
    VertexExtra extra;

private:
    void Draw(const RenderPass& pass) override {
        for (const DrawBatch& batch : pass.batches) {
            const Matrix4x4 toClip = pass.projection * pass.view * batch.toWorld;
            const auto onScreen = [&](Vector3 at) {
                // Maps -1..1 to pixels: 0 on a screen 800 wide gives (0 + 1) * 800 / 2 = 400.
                return Scale(toClip.MultiplyPoint(at).xy() + Vector2::kOne, Screen::size()) / 2;
            };
            if (const auto clip = batch.state.clip) {
                const Rect area = Rect::FromMinMax(onScreen(Vector3(clip->min())), onScreen(Vector3(clip->max())));
                if (!area.Contains(point_)) continue;
            }
            const auto& [vertices, extras, indices, revision] = batch.geometry;
            for (size_t at = 0; at < indices.size(); at += 3) {
                const auto corner = [&](int index) { return onScreen(vertices[indices[at + index]].position); };
                // Coverage is tested first because `PassesStencil` also writes: a triangle that
                // misses the point must not change the stencil.
                if (!Covers(corner(0), corner(1), corner(2), point_) || !PassesStencil(batch)) continue;
                // Later triangles overwrite earlier ones. The first corner's colour stands for the
                // whole triangle, without interpolation.
                color_ = vertices[indices[at]].color.ToColor();
                extra = indices[at] < extras.size() ? extras[indices[at]] : VertexExtra();
            }
        }
    }

    bool PassesStencil(const DrawBatch& batch) {
        const RenderState state = batch.state.material->StateOf(0);
        const StencilState& test = state.stencil;
        const bool equal = (stencil_ & test.readMask) == (test.reference & test.readMask);
        if (test.test == (equal ? Comparison::NotEqual : Comparison::Equal)) return false;
        if (test.operation == StencilOperation::Replace) {
            // Changes just the bits in the write mask: stencil 01, reference 11 and mask 10 give
            // 11.
            stencil_ = (stencil_ & ~test.writeMask) | (test.reference & test.writeMask);
        }
        // A mask that is not shown writes no colour, but its stencil bits are set by now.
        return state.colorMask != 0;
    }

    Bitmap ReadPixels(const RenderTexture*) override { return Bitmap(1, 1); }
    void EndFrame() override {}

    Vector2 point_{-1, -1};
    Color color_;
    int stencil_ = 0;
};

/// A plain rectangle that counts its rebuilds.
class Swatch : public MaskableGraphic {
public:
    int fills = 0;
    // When set, runs after each fill and may change the mesh.
    std::function<void(VertexStream&)> afterFill;

private:
    void FillMesh(VertexStream& stream) override {
        ++fills;
        Graphic::FillMesh(stream);
        if (afterFill) afterFill(stream);
    }
};

/// An overlay canvas on a screen of 800 by 600.
class CanvasFixture : public testing::Test {
protected:
    CanvasFixture() {
        support::StartDrivenPlatform();
        Screen::SetSize(800, 600);
        canvas = SceneObject::Create("canvas")->AddComponent<Canvas>();
    }

    /// `area` is from the parent's lower-left corner.
    template <class T = Swatch>
    static Ref<T> Add(Ref<Component> parent, Rect area = {0, 0, 100, 100}) {
        const Ref<RectTransform> rect = RectTransform::Create("child", parent->transform());
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        return rect->sceneObject()->AddComponent<T>();
    }

    static Ref<Swatch> Add(Ref<Component> parent, Rect area, Color color) {
        const Ref<Swatch> swatch = Add(parent, area);
        swatch->setColor(color);
        return swatch;
    }

    template <class T>
    static Ref<T> Attach(Ref<Component> sibling) {
        return sibling->sceneObject()->AddComponent<T>();
    }

    // The uneven offset keeps probes at whole coordinates off the edges and the diagonal of a
    // square placed at whole coordinates.
    Color ColorAt(float x, float y) { return probe.ColorAt({x + 0.5f, y + 0.25f}); }

    // Members are destroyed in reverse order, so the canvas reference is released while the probe
    // is still installed.
    scene_test::MadeObjects made;
    graphics_test::KeptScreen screen;
    support::LogCapture log;
    PixelProbe probe;
    Ref<Canvas> canvas;
};

}  // namespace platform::canvas_test
