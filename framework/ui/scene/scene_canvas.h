#pragma once

#include <memory>
#include <vector>

#include "framework/ui/scene/scene_vertex_helper.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/behaviour.h"

namespace keln {

class SceneCanvas_Dll;

/// Something that a scene canvas above it draws into its one mesh. It registers with the nearest canvas at or above
/// its object at its first dirty mark while active, and unregisters when disabled. Abstract. Main thread only.
class SceneGraphic : public Behaviour {
public:
    virtual Ref<Texture> mainTexture() const = 0;
    virtual Ref<Texture> alphaTexture() const = 0;
    /// Adds its vertices to the canvas's stream; the stream's vertex count is where they start.
    virtual void PopupMesh(SceneVertexHelper& helper) = 0;

    /// Active and enabled, and its object itself active.
    virtual bool isActive() const;
    /// The canvas that holds its registration; found, and registered with, on first use.
    Ref<SceneCanvas_Dll> canvas();

    /// Asks its canvas to rebuild, when it is active.
    void SetDirty();
    /// What the animation system calls once it has written new property values into the component.
    virtual void OnAnimationApplied() { SetDirty(); }

protected:
    SceneGraphic() = default;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;

private:
    Ref<SceneCanvas_Dll> _canvas;
};

/// Draws the scene graphics below it in the hierarchy as one mesh with one material of the shader "Keln/Hud/Image",
/// through the mesh renderer and mesh filter on its object. Only the graphics whose main texture is that of the first
/// registered one are drawn. The mesh is rebuilt in the late phase of a frame after a registration, an unregistration,
/// a dirty mark, or a move of a graphic or of the canvas. Abstract: scenes place a subclass. Main thread only.
class SceneCanvas_Dll : public Behaviour {
public:
    /// One registered graphic. Pooled.
    class Element {
    public:
        Ref<SceneGraphic> graphics() const { return _graphic; }
        void setGraphics(Ref<SceneGraphic> graphic);
        /// Whether its transform has moved since it was last asked; asking clears the mark.
        bool hasChange();

    private:
        Ref<Transform> _transform;
        Ref<SceneGraphic> _graphic;
    };

    void SetMeshDirty() { _dirty = true; }
    void RegisterGraphics(Ref<SceneGraphic> graphic);
    void UnRegisterGraphics(Ref<SceneGraphic> graphic);

    Ref<Material> material() const { return _material; }
    Ref<Mesh> mesh() const { return _mesh; }
    int32_t graphicCount() const { return static_cast<int32_t>(_graphics.size()); }
    bool dirty() const { return _dirty; }

    /// Rebuilds at once when anything changed.
    void Refresh();

protected:
    SceneCanvas_Dll() = default;

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnLateUpdate() override { Refresh(); }
    void Rebuild();
    void ClearDeadElements();

    Ref<MeshRenderer> _renderer;
    Ref<MeshFilter> _meshFilter;
    Ref<Material> _material;
    Ref<Mesh> _mesh;
    SceneVertexHelper _helper;
    std::vector<std::shared_ptr<Element>> _graphics;
    Ref<Transform> _transform;
    bool _building = false;
    bool _dirty = false;
};

}  // namespace keln
