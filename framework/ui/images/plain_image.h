#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"
#include "framework/ui/core/value_field_of.h"
#include "framework/ui/images/graphic_image.h"
#include "platform/controls/image.h"

namespace keln {

/// The standard sprite image with three additions: a sliced sprite cut off from the right by the fill amount
/// (`useSlice`), drawing only outside the enclosing masks (`hole`), and nothing at all while it has no sprite of its
/// own, no material and no `forceRebuild`. Script code sets its fill amount and colour through the value fields.
/// Main thread only.
class PImage_Dll : public GraphicImage<Image>, public ValueFieldOf<float>, public ValueFieldOf<Color> {
public:
    /// Plain settings: a change shows at the next material rebuild (`hole`) or mesh rebuild (the others), which the
    /// dirty marks request.
    bool hole = false;
    bool useSlice = false;
    bool forceRebuild = false;

    using ValueFieldOf<float>::SetValue;
    using ValueFieldOf<Color>::SetValue;

    Ref<Sprite> sprite() const override { return Image::sprite(); }
    void setSprite(Ref<Sprite> sprite) override { Image::setSprite(sprite); }
    Ref<Sprite> overrideSprite() const override { return Image::overrideSprite(); }
    void setOverrideSprite(Ref<Sprite> sprite) override { Image::setOverrideSprite(sprite); }

protected:
    PImage_Dll() = default;

    void FillMesh(VertexStream& stream) override;
    Ref<Material> ApplyMasks(Ref<Material> material) override;

    void SetFieldValue(float amount) override { setFillAmount(amount); }
    float GetFieldValue(std::type_identity<float>) const override { return fillAmount(); }
    void SetFieldValue(Color color) override { setColor(color); }
    Color GetFieldValue(std::type_identity<Color>) const override { return color(); }

private:
    /// The nine cells of the sliced sprite, cut at the fill amount's share of the width.
    void FillClippedSliced(VertexStream& stream);
};

}  // namespace keln
