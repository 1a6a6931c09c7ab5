/*
 * Hangs a cloth cape on a capsule body, walks the body forward in driven frames and counts
 * coloured pixels in an offscreen screenshot to see that cape and torso are both in view. Light is
 * baked into vertex colours, so a mesh has to be shaded again once its vertices have moved.
 * Drawing uses triangle lists doubled for both sides, while shading works from the one-sided
 * lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "shell/register_types.h"
#include "tests/support/cape_grid.h"
#include "tests/support/driven_frames.h"

namespace {

using namespace platform;

constexpr Color kCape{0.62f, 0.08f, 0.1f}, kBody{0.75f, 0.65f, 0.45f}, kSky{0.1f, 0.12f, 0.18f};

/// Shades each vertex by how much its triangles face a light above and behind the viewer: the unlit shader shows
/// only vertex colours, and folds must read.
void Shade(Mesh& mesh, std::span<const int32_t> triangles, Color base) {
    std::vector<Vector3> normals(mesh.vertices().size());
    const std::vector<Vector3>& at = mesh.vertices();
    for (size_t first = 0; first + 3 <= triangles.size(); first += 3) {
        const Vector3 face =
            Cross(at[triangles[first + 1]] - at[triangles[first]], at[triangles[first + 2]] - at[triangles[first]]);
        // The cross product keeps its length, twice the triangle's area, so large triangles weigh
        // more in the normal of a shared vertex.
        for (size_t corner = 0; corner < 3; ++corner) normals[triangles[first + corner]] += face;
    }
    const Vector3 light = Normalized(Vector3(0.4f, 0.8f, -0.6f));
    std::vector<Color> colors;
    for (const Vector3 normal : normals) {
        // The absolute value lights a face equally whichever way its corners wind.
        const float facing = std::abs(Dot(Normalized(normal), light));
        // Brightness runs from 0.35 of the base colour, edge-on to the light, up to the whole of
        // it: a red of 0.62 varies between about 0.22 and 0.62.
        colors.push_back(base * (0.35f + 0.65f * facing));
        colors.back().a = 1;
    }
    mesh.SetColors(colors);
}

/// Both sides of each triangle, for a sheet that is seen from behind and in front.
std::vector<int32_t> TwoSided(std::span<const int32_t> triangles) {
    std::vector<int32_t> both(triangles.begin(), triangles.end());
    for (size_t first = 0; first + 3 <= triangles.size(); first += 3) {
        // Swapping the last two corners reverses the winding: (0, 1, 2) gains (0, 2, 1).
        both.insert(both.end(), {triangles[first], triangles[first + 2], triangles[first + 1]});
    }
    return both;
}

/// The torso capsule as a cylinder of 24 sides.
Ref<Mesh> Torso(const support::CapeBody& body) {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    const Vector3 low = body.low->localPosition(), high = body.high->localPosition();
    // Column 24 repeats the place of column 0, so the last quad can use the next column's indices
    // without wrapping round.
    for (int side = 0; side <= 24; ++side) {
        const float angle = side * 2 * 3.14159265f / 24;
        const Vector3 out(std::cos(angle) * body.radius, 0, std::sin(angle) * body.radius);
        vertices.push_back(low + out);
        vertices.push_back(high + out);
    }
    for (int side = 0; side < 24; ++side) {
        // Even indices are low and odd ones high: side 1 has a = 2 and gives the triangles (2, 3,
        // 4) and (4, 3, 5).
        const int32_t a = side * 2;
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(vertices);
    const std::vector<int32_t> both = TwoSided(triangles);
    mesh->SetTriangles(both);
    // Shaded from the one-sided list: in the doubled one each triangle's two normals are opposite
    // and would cancel to zero.
    Shade(*mesh, triangles, kBody);
    return mesh;
}

void Show(Ref<SceneObject> object, Ref<Mesh> mesh) {
    object->AddComponent<MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<MeshRenderer>()->sharedMaterials = {Create<Material>(Shader::Find(BuiltInShaders::kUnlit))};
}

TEST(CapeOnDevice, ACapeHangsFromTheShouldersBehindTheTorso) {
    support::StartDrivenPlatform();
    keln::RegisterShellTypes();
    Desktop desktop{{.width = 640, .height = 720, .offscreen = true}};
    Scene::Load("cape");
    const Ref<Camera> camera = SceneObject::Create("Eye")->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = kSky;
    camera->transform()->setPosition({1.6f, 1.5f, -2.4f});
    camera->transform()->setLocalRotation(Quaternion::LookRotation(Vector3(0, 0.95f, 0) - Vector3(1.6f, 1.5f, -2.4f)));

    const support::CapeBody body = support::MakeCapeBody();
    Show(SceneObject::Create("Torso", body.body->transform()), Torso(body));
    const support::CapeSheet sheet = support::MakeCapeSheet(20, 20);
    const Ref<shell::GVCapeCloth> cloth = support::HangCape(body, sheet);
    cloth->mesh->SetTriangles(TwoSided(sheet.triangles));
    Show(body.body, cloth->mesh);
    // Walking forward for two seconds: the wind of the walk lifts the cape behind.
    for (int frame = 0; frame < 120; ++frame) {
        // Body and camera advance by the same 0.03 a frame, 1.8 a second, so the torso keeps its
        // place in the picture.
        body.body->transform()->setPosition({0, 0, frame * 0.03f});
        camera->transform()->setPosition(Vector3(1.6f, 1.5f, -2.4f + frame * 0.03f));
        support::RunFrames(1, 1.0 / 60);
    }
    // The colours must follow the folds that the cloth has at the end. A further frame runs and
    // the sheet is shaded again, then a frame of no duration shows those colours before the
    // screenshot.
    Shade(*cloth->mesh, sheet.triangles, kCape);
    support::RunFrames(1, 1.0 / 60);
    Shade(*cloth->mesh, sheet.triangles, kCape);
    support::RunFrames(1, 0);
    const Bitmap picture = desktop.Screenshot();
    std::filesystem::create_directories(KELN_SOURCE_FOLDER "/build/screenshots");
    WriteFileAtomically(KELN_SOURCE_FOLDER "/build/screenshots/cape.png", picture.EncodePng());

    int capePixels = 0, bodyPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color32 pixel = picture.at(x, y);
            // The two tests cannot both hold, as one needs red above twice green and the other
            // below it. A pixel of (100, 20, 25) counts as cape, one of (150, 130, 90) as torso.
            if (pixel.r > 2 * pixel.g + 20 && pixel.r > 60) ++capePixels;
            if (pixel.g > 60 && pixel.r > pixel.b + 20 && pixel.r < 2 * pixel.g) ++bodyPixels;
        }
    }
    // At least a fiftieth of the picture, 9216 pixels, has to be cape, and a two-hundredth, 2304,
    // torso.
    EXPECT_GT(capePixels, 640 * 720 / 50);
    EXPECT_GT(bodyPixels, 640 * 720 / 200);
}

}  // namespace
