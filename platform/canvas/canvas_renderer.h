#pragma once

#include "platform/canvas/vertex_stream.h"
#include "platform/graphics/material.h"
#include "platform/scene/component.h"

namespace platform {

class Graphic;
class Mesh;

/// What the canvas draws for one object: a mesh in the object's space, with its material and textures. The object's
/// graphic fills it in, and anyone may read it back. Main thread only.
class CanvasRenderer final : public Component {
public:
    const VertexStream& mesh() const { return mesh_; }
    /// Rises with each new mesh.
    uint64_t meshRevision() const { return meshRevision_; }
    /// Takes a copy of the first sub-mesh. Throws when the mesh has too many vertices.
    void SetMesh(const Mesh& mesh);
    /// Forgets the mesh, the materials and the textures.
    void Clear();

    /// Multiplies the vertices' colours as they are drawn; no mesh is rebuilt for it.
    Color color = Color::kWhite;
    /// A second such factor, with which a control shows its state.
    Color stateTint = Color::kWhite;

    /// Without one nothing is drawn.
    Ref<Material> material;
    /// For a stencil mask: draws the mesh once more, after the object's descendants.
    Ref<Material> closingMaterial;
    /// These two stand in for the material's "_MainTex" and "_AlphaTex".
    Ref<Texture> texture;
    Ref<Texture> alphaTexture;

    /// The enabled graphic that it draws for, or null.
    Ref<Graphic> graphic() const { return graphic_; }

private:
    friend class Graphic;

    /// The emptied mesh, to be filled in place.
    VertexStream& BeginMesh();

    VertexStream mesh_;
    uint64_t meshRevision_ = 0;
    Ref<Graphic> graphic_;
};

}  // namespace platform
