#pragma once

#include <span>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// The base of the framework's sprite graphics. For now it holds what every graphic that draws a sprite shares, the
/// graphics that keep their own sprite fields included: which texture and material a sprite is drawn with, and how a
/// quad is added. Main thread only.
class ImageCore : public MaskableGraphic {
public:
    /// The material for a sprite whose alpha lies in a texture of its own; fetched once.
    static Ref<Material> defaultETC1GraphicMaterial();

    /// The sprite's texture; without one, the graphic's material's main texture when there is one; else plain white.
    static Ref<Texture> SpriteTexture(const Graphic& graphic, Ref<Sprite> sprite);
    /// The material set on the graphic; else, for a sprite with a separate alpha texture, `defaultETC1GraphicMaterial`;
    /// else the graphic's default.
    static Ref<Material> SpriteMaterial(const Graphic& graphic, Ref<Sprite> sprite);

    /// Four vertices from the stream's current count: (min x, min y), (min x, max y), (max x, max y), (max x, min y),
    /// with the matching corners of the texture rectangle, and the triangles (0, 1, 2) and (2, 3, 0) from the first.
    static void AddQuad(VertexStream& stream, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin,
                        Vector2 uvMax);
    /// The four given corners with their texture coordinates, and the same two triangles.
    static void AddQuad(VertexStream& stream, std::span<const Vector3, 4> positions, Color32 color,
                        std::span<const Vector2, 4> uvs);

protected:
    ImageCore() = default;
};

/// Sprites compare as engine objects: a destroyed one is none.
inline bool SameSprite(const Ref<Sprite>& a, const Ref<Sprite>& b) { return a ? a == b : !b; }

/// Throws `OutOfRangeError` unless `quads` quads fit into a graphic's stream. A mesh whose counts come from settings
/// checks them first, so that a huge count is refused before it is looped over.
void RequireRoomForQuads(int64_t quads);

}  // namespace keln
