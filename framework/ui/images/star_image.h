#pragma once

#include "framework/foundation/value_field.h"
#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// A grid of equal places for ratings and counters: `countStar` places, rows hanging down from the top, of which the
/// first `countActive` show `sprite` and the rest `baseSprite`. Both are drawn with the texture of `sprite`. In `Auto`
/// mode the grid fills the rectangle; in `Assign` mode it has its own size, gaps included, and is aligned inside it.
/// Main thread only.
class PStar_Dll : public MaskableGraphic,
                  public IUIElement,
                  public ILayoutElement,
                  public IValueField<int32_t>,
                  public IValueField<int32_t, int32_t> {
public:
    enum class AlignMode : int32_t { Auto = 0, Assign = 1 };
    enum class ALignH : int32_t { Left = 0, Mid = 1, Right = 2 };
    enum class AlignV : int32_t { Top = 0, Center = 1, Bottom = 2 };

    int32_t countStar() const { return _countStar; }
    void setCountStar(int32_t count) { SetMeshSetting(_countStar, count); }
    int32_t countActive() const { return _countActive; }
    void setCountActive(int32_t count) { SetMeshSetting(_countActive, count); }
    /// 0 is one row.
    int32_t maxColumn() const { return _maxCol; }
    void setMaxColumn(int32_t count) { SetMeshSetting(_maxCol, count); }
    AlignMode alignMode() const { return _mode; }
    void setAlignMode(AlignMode mode) { SetMeshSetting(_mode, mode); }
    ALignH alignH() const { return _alignH; }
    void setAlignH(ALignH align) { SetMeshSetting(_alignH, align); }
    AlignV alignV() const { return _alignV; }
    void setAlignV(AlignV align) { SetMeshSetting(_alignV, align); }
    /// The gaps between columns and rows, in `Assign` mode.
    Vector2 interval() const { return _interval; }
    void setInterval(Vector2 interval);
    Ref<Sprite> sprite() const { return _sprite; }
    void setSprite(Ref<Sprite> sprite);
    Ref<Sprite> baseSprite() const { return _baseSprite; }
    void setBaseSprite(Ref<Sprite> sprite);

    Ref<Texture> mainTexture() const override;
    Ref<Material> material() const override;
    void setMaterial(Ref<Material> material) override { MaskableGraphic::setMaterial(material); }
    /// The active sprite's separate alpha texture, or none.
    virtual Ref<Texture> GetAlphaSplitTexuture() const;

    const std::string& name() const override { return MaskableGraphic::name(); }
    Ref<Transform> transform() const override { return MaskableGraphic::transform(); }

    /// The grid's size in `Assign` mode, 0 in `Auto` mode; 0 on both axes without an active sprite.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return assigned() ? _preferSize.x : 0; }
    float preferredWidth() const override { return minWidth(); }
    float minHeight() const override { return assigned() ? _preferSize.y : 0; }
    float preferredHeight() const override { return minHeight(); }

    /// `countActive`.
    void SetValue(int32_t count) override { setCountActive(count); }
    int32_t GetValue() const override { return _countActive; }
    /// `countStar` = `value`, then `countActive` = `key`. The get ignores the key and returns `countActive`.
    void SetValue(int32_t key, int32_t value) override;
    int32_t GetValue(int32_t) const override { return _countActive; }

protected:
    PStar_Dll() = default;
    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;

private:
    friend struct UiImageRegistration;

    struct Grid {
        int32_t columns = 0;
        int32_t rows = 0;
        Vector2 size;
    };
    bool assigned() const { return _mode == AlignMode::Assign; }
    Grid MeasureGrid() const;
    Rect PlaceGrid(const Rect& area, Vector2 size) const;

    int32_t _countStar = 10;
    int32_t _countActive = 0;
    Ref<Sprite> _baseSprite;
    Ref<Sprite> _sprite;
    int32_t _maxCol = 0;
    AlignMode _mode = AlignMode::Auto;
    ALignH _alignH = ALignH::Left;
    AlignV _alignV = AlignV::Center;
    Vector2 _interval;
    Vector2 _preferSize;
};

}  // namespace keln
