/*
 * Builds the small scene pieces for rendering tests: a square mesh, a tinted material, and an
 * object that shows the one with the other. Every ShowQuad call makes a new mesh and a new object,
 * while the material is the caller's and may serve several squares.
 */
#pragma once

#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh_renderer.h"

namespace support {

/// One unit square around the origin in the plane z = 0, whose front looks along -z.
inline platform::Ref<platform::Mesh> QuadMesh() {
    using namespace platform;
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(std::vector<Vector3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUvs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles turn the same way and share the diagonal 0-2. Reversing the order would turn
    // the front towards +z.
    mesh->SetTriangles(std::vector{0, 1, 2, 2, 3, 0});
    return mesh;
}

inline platform::Ref<platform::Material> MaterialOf(std::string_view shader,
                                                    platform::Color color = platform::Color::kWhite) {
    const auto material = platform::Create<platform::Material>(platform::Shader::Find(shader));
    material->setColor(color);
    return material;
}

/// A new object that shows such a square.
inline platform::Ref<platform::MeshRenderer> ShowQuad(platform::Ref<platform::Material> material,
                                                      platform::Vector3 position) {
    using namespace platform;
    // Every square gets this same name, so keep the returned renderer to tell them apart.
    const Ref<SceneObject> object = SceneObject::Create("Quad");
    object->transform()->setPosition(position);
    object->AddComponent<MeshFilter>()->sharedMesh = QuadMesh();
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(material);
    return renderer;
}

}  // namespace support
