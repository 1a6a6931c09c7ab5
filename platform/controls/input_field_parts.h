#pragma once

#include <optional>
#include <vector>

#include "platform/canvas/maskable_graphic.h"

// The two components that an input field adds around its label, when it first needs them. Main thread only.

namespace platform {

/// On the label: moves its glyphs, and cuts off what then lies outside a rectangle.
class TextWindow final : public Component, public IMeshModifier {
public:
    /// In the label's space. With no `clip` nothing is cut.
    struct Framing {
        Vector2 shift;
        std::optional<Rect> clip;

        /// Where a rectangle of the text ends up, or nothing when none of it shows.
        std::optional<Rect> Apply(const Rect& rect) const;
        bool operator==(const Framing&) const = default;
    };

    void setFraming(const Framing& framing);
    void ModifyMesh(VertexStream& stream) override;

private:
    Framing framing_;
};

/// Behind the label: plain rectangles for the caret, the selection and the line under a composition.
class TextMarks final : public MaskableGraphic {
public:
    TextMarks() { raycastTarget = false; }

    const std::vector<Rect>& rects() const { return rects_; }
    void setRects(const std::vector<Rect>& rects) { SetMeshSetting(rects_, rects); }

private:
    void FillMesh(VertexStream& stream) override;

    std::vector<Rect> rects_;
};

}  // namespace platform
