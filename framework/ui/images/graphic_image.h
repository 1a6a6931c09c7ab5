#pragma once

#include "framework/foundation/vocabulary.h"
#include "framework/ui/core/ui_roles.h"

namespace keln {

/// `IImage` answered by the graphic `Base` itself: the material, the colour, the two dirty marks and the enabled flag.
/// The sprite members are each image's own, and an image with a material of its own overrides `material`.
template <class Base>
class GraphicImage : public Base, public IImage {
public:
    Ref<Material> material() const override { return Base::material(); }
    void setMaterial(Ref<Material> material) override { Base::setMaterial(material); }
    Color color() const override { return Base::color(); }
    void setColor(Color color) override { Base::setColor(color); }
    void SetMaterialDirty() override { Base::SetMaterialDirty(); }
    void SetVerticesDirty() override { Base::SetVerticesDirty(); }
    bool enabled() const override { return Base::enabled(); }
    void setEnabled(bool enabled) override { Base::setEnabled(enabled); }
};

}  // namespace keln
