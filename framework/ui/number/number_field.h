#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/lua/lua_manager.h"
#include "framework/runtime/tasks/invalidate.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "framework/ui/images/sprite_collection.h"
#include "platform/animation/animation.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/text/text_style.h"

namespace keln {

/// A number, or a short text, drawn with glyph sprites from a `SpriteCollection_Dll` instead of a font. Each character
/// position is a column that shows a vertical strip of every supported glyph through a window, like an odometer
/// wheel: the current glyph fills the window and its neighbours show faded in the margins. A change shows at once,
/// by counting through the values between, or by rolling each column to its digit. Main thread only.
class NumberField_Dll : public MaskableGraphic,
                        public ILayoutElement,
                        public IUIElement,
                        public ValueFieldOf<int32_t>,
                        public ValueFieldOf<int64_t>,
                        public ValueFieldOf<Color>,
                        public ValueFieldOf<LuaStruct<int64_t, int64_t>>,
                        public ValueFieldOf<std::string> {
public:
    enum class NumberChangeMode : int32_t { Sudden = 0, CharByChar = 1, Roll = 2 };
    enum class ValueType : int32_t { Number = 0, String = 1 };

    /// One supported character's glyph, in texture pixels.
    struct char_info {
        /// Least x, least y, greatest x, greatest y.
        Vector4 uv;
        Vector2 size;
        /// Left, bottom, right, top.
        Vector4 padding;
    };

    /// The glyphs of the strip, built from the asset.
    struct number_font {
        std::vector<char_info> chars;
        Ref<SpriteCollection_Dll> _asset;
        /// The widest glyph, and the height of the whole strip.
        Vector2 _size;
        /// The last glyph's height: every glyph is meant to share it.
        float _rowHeight = 0;
        float fontHeight() const { return _rowHeight; }
    };

    /// One character position and its roll.
    struct column {
        int32_t index = 0;
        /// From the rectangle's left edge.
        float x = 0;
        /// The strip position in glyph pixels: glyph k fills the window at k times the row height.
        float y = 0;
        float fieldH = 0;
        float marginUp = 0;
        float marginDown = 0;
        Vector2 pivotOffset;
        bool tweening = false;
        float targetY = 0;
        float velocity = 0;
    };

    const std::string& supportChars() const { return _supportChars; }
    void setSupportChars(std::string chars);
    Ref<Animation> anim() const { return _animation; }
    void setAnim(Ref<Animation> animation) { _animation = animation; }
    const std::string& prefix() const { return _prefix; }
    void setPrefix(std::string prefix);
    Ref<SpriteCollection_Dll> asset() const { return _asset; }
    void setAsset(Ref<SpriteCollection_Dll> asset);
    int32_t numFigures() const { return _numFigure; }
    void setNumFigures(int32_t count);
    /// A composite format with the value as argument 0, such as "{0:N0}".
    const std::string& format() const { return _format; }
    void setFormat(std::string format);
    int64_t value() const { return _value; }
    /// A negative value is 0. How it shows depends on `changeMode`.
    void setValue(int64_t value);
    TextAlignment alignment() const { return _alignment; }
    void setAlignment(TextAlignment alignment);
    float letterSpace() const { return _letterSpace; }
    void setLetterSpace(float space);
    /// x is the top margin of the glyph window, y the bottom one.
    Vector2 margin() const { return _margin; }
    void setMargin(Vector2 margin);
    bool useSeperator() const { return _useSeperator; }
    void setUseSeperator(bool use);
    ValueType valueType() const { return _valueType; }
    void setValueType(ValueType type);
    /// The glyph set, once the first mesh build has made it.
    const number_font* font() const { return _font.get(); }
    const std::vector<column>& columns() const { return _columns; }
    int64_t targetValue() const { return _targetValue; }
    /// A count or roll is running.
    bool changing() const { return static_cast<bool>(_process) && !_process.isDone(); }

    NumberChangeMode changeMode = NumberChangeMode::Sudden;
    /// Seconds of a `CharByChar` change.
    float charUpdataDuration = 0.5f;
    /// Its sign is the roll's direction.
    float rollSpeed = 10;
    Vector2 rollSpeedMultipleRange{0.2f, 1};

    Ref<Texture> mainTexture() const override;
    Ref<Material> material() const override;
    void setMaterial(Ref<Material> material) override { MaskableGraphic::setMaterial(material); }
    float pixelsPerUnit() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return _preferSize.x; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return _preferSize.y; }
    float flexibleHeight() const override { return -1; }
    int32_t layoutPriority() const override { return 0; }

    const std::string& name() const override { return MaskableGraphic::name(); }
    Ref<Transform> transform() const override { return MaskableGraphic::transform(); }

    using ValueFieldOf<int32_t>::SetValue;
    using ValueFieldOf<int64_t>::SetValue;
    using ValueFieldOf<Color>::SetValue;
    using ValueFieldOf<LuaStruct<int64_t, int64_t>>::SetValue;
    using ValueFieldOf<std::string>::SetValue;

protected:
    NumberField_Dll() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectChanged() override;
    void FillMesh(VertexStream& stream) override;
    void UpdateMaterial() override;

    void SetFieldValue(int32_t value) override { setValue(value); }
    int32_t GetFieldValue(std::type_identity<int32_t>) const override { return static_cast<int32_t>(_value); }
    void SetFieldValue(int64_t value) override { setValue(value); }
    int64_t GetFieldValue(std::type_identity<int64_t>) const override { return _value; }
    void SetFieldValue(Color value) override { setColor(value); }
    Color GetFieldValue(std::type_identity<Color>) const override { return color(); }
    /// Shows a change from `value0` to `value1`.
    void SetFieldValue(LuaStruct<int64_t, int64_t> change) override;
    LuaStruct<int64_t, int64_t> GetFieldValue(std::type_identity<LuaStruct<int64_t, int64_t>>) const override {
        return {_value, _targetValue};
    }
    /// The text in `String` mode; otherwise a decimal number, 0 when it does not read as one.
    void SetFieldValue(std::string text) override;
    std::string GetFieldValue(std::type_identity<std::string>) const override;

private:
    friend struct UiNumberRegistration;

    void invalidate(InvalidateType flags);
    Routine MarkLayoutNextFrame();
    bool fontIsStale() const;
    void BuildStyle();
    void LayoutColumns();
    void ApplyData();
    /// The value without the prefix.
    std::string ValueText() const;
    void AppendValueText(std::string& text) const;
    std::string GroupedOrPlain(int64_t value) const;
    void AppendGroupedOrPlain(std::string& text, int64_t value) const;
    int32_t IndexInStrip(char16_t unit) const;
    int32_t drawnColumns() const;
    void AddColumn(VertexStream& stream, const column& cell) const;
    void StopChange();
    void StartCount();
    void StartRoll();
    Routine Count();
    Routine Roll();

    std::string _supportChars = "0123456789,";
    std::u16string _strip = u"0123456789,";
    Ref<Animation> _animation;
    std::string _prefix;
    Ref<SpriteCollection_Dll> _asset;
    int32_t _numFigure = 15;
    std::string _format;
    int64_t _value = 0;
    TextAlignment _alignment = TextAlignment::Left;
    float _letterSpace = 0;
    Vector2 _margin;
    bool _useSeperator = true;
    Vector2 _preferSize;
    std::unique_ptr<number_font> _font;
    int64_t _targetValue = 0;
    std::vector<column> _columns;
    InvalidateCache _invalidCache;
    int32_t _renderCount = 3;
    ValueType _valueType = ValueType::Number;
    std::string _rawtext;
    /// The prefix and the value as last drawn, kept so that its memory serves the next value.
    std::string _shown;
    Routine _process;
    bool _counting = false;
};

}  // namespace keln
