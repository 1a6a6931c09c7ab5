#pragma once

#include <array>

#include "platform/canvas/vertex_stream.h"
#include "platform/text/text.h"

namespace shell {

using namespace platform;

/// A label that draws its glyphs finer when it is shown larger than its canvas's scale, up to four times, so that
/// enlarged text stays sharp. Its layout is that of a plain label. Main thread only.
class CrispText final : public Text {
public:
    static constexpr float kMaxRasterScale = 4;
    /// A change of scale smaller than this keeps the glyphs that are drawn.
    static constexpr float kRebuildThreshold = 0.02f;

    /// How much larger than its canvas's scale it is drawn: its world scale on the vertical axis over its canvas's,
    /// within [1, 4]; 1 without a canvas or when it is drawn smaller.
    float ExtraScale() const;
    /// The scale at which the glyphs were last drawn, 1 at first.
    float rasterScale() const { return rasterScale_; }

protected:
    void OnLateUpdate() override;
    void FillMesh(VertexStream& stream) override;

private:
    std::array<UiVertex, 4> quad_{};
    float rasterScale_ = 1;
};

}  // namespace shell
