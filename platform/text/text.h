#pragma once

#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/text/font.h"
#include "platform/text/text_generator.h"

namespace platform {

/// A label: a graphic that draws a text in its rectangle. It has no font at first, and draws nothing without one.
/// `TextSettings` says what the settings mean. Main thread only.
class Text : public MaskableGraphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

    Ref<Font> font() const { return settings_.font; }
    void setFont(Ref<Font> font);
    int32_t fontSize() const { return settings_.fontSize; }
    void setFontSize(int32_t size) { SetSizeSetting(settings_.fontSize, size); }
    FontStyle fontStyle() const { return settings_.fontStyle; }
    void setFontStyle(FontStyle style) { SetSizeSetting(settings_.fontStyle, style); }
    bool richText() const { return settings_.richText; }
    void setRichText(bool richText) { SetSizeSetting(settings_.richText, richText); }

    TextAnchor alignment() const { return settings_.alignment; }
    void setAlignment(TextAnchor alignment) { SetMeshSetting(settings_.alignment, alignment); }
    bool wrap() const { return settings_.wrap; }
    void setWrap(bool wrap) { SetSizeSetting(settings_.wrap, wrap); }
    bool truncate() const { return settings_.truncate; }
    void setTruncate(bool truncate) { SetMeshSetting(settings_.truncate, truncate); }

    bool bestFit() const { return settings_.bestFit; }
    void setBestFit(bool bestFit) { SetMeshSetting(settings_.bestFit, bestFit); }
    int32_t minFontSize() const { return settings_.minFontSize; }
    void setMinFontSize(int32_t size) { SetMeshSetting(settings_.minFontSize, size); }
    int32_t maxFontSize() const { return settings_.maxFontSize; }
    void setMaxFontSize(int32_t size) { SetMeshSetting(settings_.maxFontSize, size); }

    /// Its canvas's scale factor; 1 without a canvas.
    float pixelsPerUnit() const;
    /// All of the above, with its rectangle as the area and `pixelsPerUnit` as the scale factor.
    TextSettings settings() const;
    /// In its own space. This and the preferred sizes are up to date at once, without a canvas update.
    const TextLayout& layout() const;
    float preferredWidth() const override { return layout().PreferredWidth(); }
    float preferredHeight() const override { return layout().PreferredHeight(); }

    Ref<Material> material() const override;
    Ref<Texture> mainTexture() const override;

protected:
    void FillMesh(VertexStream& stream) override;
    /// A subclass that fills the mesh itself uses this one, so that the label is rebuilt when its glyphs move.
    TextGenerator& generator() { return generator_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static void RebuildUsersOf(Ref<Font> font);

    /// Stores a setting that the preferred size depends on too.
    template <class T>
    void SetSizeSetting(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        SetVerticesDirty();
        SetLayoutDirty();
    }

    std::string text_;
    /// The area, colour and scale factor are not kept here.
    TextSettings settings_;
    mutable TextGenerator generator_;
};

}  // namespace platform
