#pragma once

#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/scene/scene_object.h"
#include "shell/character/cape_cloth.h"

namespace support {

/// A character's body for a cape: the body frame, a shoulder anchor under it and a torso capsule from y 0.6 to 1.4.
struct CapeBody {
    platform::Ref<platform::SceneObject> body;
    platform::Ref<platform::Transform> anchor;
    platform::Ref<platform::Transform> low;
    platform::Ref<platform::Transform> high;
    float radius = 0.15f;
};

inline CapeBody MakeCapeBody() {
    using namespace platform;
    CapeBody made;
    made.body = SceneObject::Create("Body");
    made.anchor = SceneObject::Create("Shoulders", made.body->transform())->transform();
    made.anchor->setLocalPosition({0, 1.45f, 0});
    made.low = SceneObject::Create("Hips", made.body->transform())->transform();
    made.low->setLocalPosition({0, 0.6f, 0});
    made.high = SceneObject::Create("Chest", made.body->transform())->transform();
    made.high->setLocalPosition({0, 1.4f, 0});
    return made;
}

/// A sheet of `columns` by `rows` vertices hanging at z = -0.1, which cuts into the torso, from y 1.5 down to 0.5.
struct CapeSheet {
    std::vector<platform::Vector3> vertices;
    std::vector<int32_t> triangles;
};

inline CapeSheet MakeCapeSheet(int32_t columns, int32_t rows, float z = -0.1f) {
    CapeSheet sheet;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            sheet.vertices.push_back({-0.3f + 0.6f * column / (columns - 1), 1.5f - 1.0f * row / (rows - 1), z});
        }
    }
    for (int32_t row = 0; row + 1 < rows; ++row) {
        for (int32_t column = 0; column + 1 < columns; ++column) {
            const int32_t corner = row * columns + column;
            sheet.triangles.insert(sheet.triangles.end(), {corner, corner + columns, corner + 1, corner + 1,
                                                           corner + columns, corner + columns + 1});
        }
    }
    return sheet;
}

/// The cloth on the body, over a mesh of the sheet.
inline platform::Ref<shell::GVCapeCloth> HangCape(const CapeBody& body, const CapeSheet& sheet) {
    using namespace platform;
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(sheet.vertices);
    mesh->SetTriangles(sheet.triangles);
    const Ref<shell::GVCapeCloth> cloth = body.body->AddComponent<shell::GVCapeCloth>();
    cloth->Configure(mesh, sheet.vertices, sheet.triangles, body.body->transform(), body.anchor, body.low, body.high,
                     body.radius, -0.05f);
    return cloth;
}

}  // namespace support
