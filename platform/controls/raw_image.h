#pragma once

#include "platform/canvas/maskable_graphic.h"

namespace platform {

/// A graphic that stretches a texture of any kind, such as a video's, over its rectangle. Main thread only.
class RawImage : public MaskableGraphic {
public:
    Ref<Texture> texture() const { return texture_; }
    void setTexture(Ref<Texture> texture);

    /// The part of the texture that is shown, in texture coordinates.
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect rect) { SetMeshSetting(uvRect_, rect); }

    Ref<Texture> mainTexture() const override;
    void SetNativeSize() override;

protected:
    void FillMesh(VertexStream& stream) override;

private:
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
