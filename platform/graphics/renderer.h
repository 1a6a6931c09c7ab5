#pragma once

#include <memory>

#include "platform/graphics/camera.h"

namespace platform {

/// For a behaviour beside a renderer. While enabled, it is told of each camera that is about to draw that renderer.
class IBeforeRender {
public:
    virtual void OnBeforeRender(Ref<Camera> camera) = 0;

protected:
    ~IBeforeRender() = default;
};

enum class ShadowCasting : int32_t { Off, On, TwoSided, ShadowsOnly };

/// Shows something to the cameras that see its layer and its bounds, while it is enabled. Main thread only.
class Renderer : public Behaviour {
public:
    /// One for each sub-mesh. Changing one of these changes it for everyone who uses it.
    std::vector<Ref<Material>> sharedMaterials;
    Ref<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void setSharedMaterial(Ref<Material> material);

    /// These first put a copy, named "… (Instance)", in the place of each material that is not yet the renderer's own.
    /// A copy is destroyed with the renderer, or with the last clone made of it since. An empty place stays empty.
    Ref<Material> material();
    std::vector<Ref<Material>> materials();

    /// Laid over the values of all its materials.
    PropertyBlock propertyBlock;

    int32_t sortingOrder = 0;
    /// No shadows are drawn, so all that shows of this is that `ShadowsOnly` hides the renderer.
    ShadowCasting shadowCasting = ShadowCasting::On;
    /// A place in `Lightmaps::list`, or -1. Its texture and this scale and offset reach the shaders that declare
    /// "_Lightmap" and "_LightmapScaleOffset".
    int32_t lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    /// In the world.
    virtual Bounds bounds() const = 0;

protected:
    /// An override must call these.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { materialCopies_.clear(); }

    virtual int32_t subMeshCount() const = 0;
    /// Its geometry and the matrix into the world.
    virtual DrawItem SubMeshItem(int32_t subMesh, const Camera& camera) = 0;

private:
    friend class FrameDrawer;
    friend struct RendererRegistration;

    /// Destroys the material when it goes. `Instantiate` shares it with the clone, which draws with that material too.
    struct MaterialCopy {
        ~MaterialCopy() { Destroy(material); }

        Ref<Material> material;
        Ref<Renderer> madeFor;
    };

    static void CloseGaps();
    static void FindSeenBy(const Camera& camera, std::vector<Ref<Renderer>>& seen);
    void AnnounceRender(Ref<Camera> camera);
    void Draw(const Camera& camera, DrawList& list);
    const PropertyBlock* Overrides();
    Ref<Material> Own(Ref<Material>& place);

    std::vector<std::shared_ptr<MaterialCopy>> materialCopies_;
    /// `propertyBlock` with the lightmap added.
    PropertyBlock litProperties_;
    size_t placeAmongEnabled_ = 0;
};

/// The baked light of the loaded scenes. Main thread only.
namespace Lightmaps {
std::vector<Ref<Texture>>& list();
}

}  // namespace platform
