#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/scene/behaviour.h"

namespace keln {

class CoroutineTask;

/// The baked light of one loaded scene piece: its lightmaps and which renderer uses which. `UpdateLightmapSetting`
/// merges the lightmaps of every active piece into the engine's one list and points the renderers into it. Made
/// concrete by the code that places it. Main thread only.
class LightmapBake_Dll : public Behaviour {
public:
    /// One renderer of the piece and the lightmap it uses.
    struct LightInfo {
        /// Into the owner's `_lightmaps`.
        int32_t lightmapIndex = 0;
        /// Stored with the record; the merge leaves the renderer's own scale and offset as they are.
        Vector4 lightmapScaleOffset;
        Ref<MeshRenderer> renderer;
        /// What `lightmapIndex` chose when the component woke; none when it was out of range.
        Ref<Texture> _lightmap;
    };

    std::vector<LightInfo> _lightInfos;
    std::vector<Ref<Texture>> _lightmaps;

    int32_t numLightmaps() const { return static_cast<int32_t>(_lightmaps.size()); }

    /// Asks for a merge at the next pass of the main-thread tasks but one. Requests made while one is pending join it.
    static void UpdateLightmapSetting();
    /// The merge that is pending, or none.
    static std::shared_ptr<CoroutineTask> delay();

protected:
    LightmapBake_Dll() = default;
    void OnWake() override;
};

}  // namespace keln
