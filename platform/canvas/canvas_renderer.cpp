/*
 * SetMesh and Clear both go through BeginMesh, which takes a new revision as it empties the
 * stream, so anything cached under the old revision is known to be stale.
 */
#include "platform/canvas/canvas_renderer.h"

#include "platform/graphics/mesh.h"

namespace platform {

void CanvasRenderer::SetMesh(const Mesh& mesh) { BeginMesh().Assign(mesh.geometry()); }

void CanvasRenderer::Clear() {
    BeginMesh();
    material = closingMaterial = nullptr;
    texture = alphaTexture = nullptr;
}

VertexStream& CanvasRenderer::BeginMesh() {
    meshRevision_ = Geometry::NewRevision();
    mesh_.Clear();
    return mesh_;
}

}  // namespace platform
