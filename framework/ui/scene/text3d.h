#pragma once

#include <string>

#include "framework/ui/images/sprite_collection.h"
#include "framework/ui/scene/scene_canvas.h"
#include "platform/animation/animation.h"

namespace keln {

/// A line of sprite-font text at one point of the scene, drawn by the scene canvas above it. Every vertex of a glyph
/// lies at the text's position; the glyph's corner, centred on the line and scaled so that 1000 glyph pixels make
/// `size` units, travels in the second texture coordinates, y up. A symbol is one character, or a name in brackets
/// ("[gold]"); symbols the glyph set lacks are skipped. `Play` plays the default clip of the legacy animation on its
/// object once. Abstract: scenes place a subclass. Main thread only.
class Text3D_Dll : public SceneGraphic {
public:
    Ref<SpriteCollection_Dll> spriteCollection() const { return _spriteCollection; }
    void setSpriteCollection(Ref<SpriteCollection_Dll> collection);
    const std::string& text() const { return _text; }
    void setText(std::string text);
    float size() const { return _size; }
    void setSize(float size);
    Color color() const { return _color; }
    void setColor(Color color);

    Ref<Texture> mainTexture() const override;
    Ref<Texture> alphaTexture() const override;
    void PopupMesh(SceneVertexHelper& helper) override;

    /// Starts a play beside any that runs. Without an animation it ends at once.
    void Play();
    /// From the first step of a play until its end.
    bool isPlaying() const { return _isPlaying; }

    /// The symbols of `text`, in order.
    static std::vector<std::string> Symbols(std::string_view text);

protected:
    Text3D_Dll() = default;

    void OnEnable() override;

private:
    friend struct UiSceneRegistration;

    Routine PlayOnce();

    Ref<SpriteCollection_Dll> _spriteCollection;
    std::string _text = "123";
    float _size = 100;
    Color _color = Color::kWhite;
    Ref<Animation> _anim;
    Ref<AnimationClip> _clip;
    bool _isPlaying = false;
};

}  // namespace keln
