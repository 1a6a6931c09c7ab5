/*
 * Publishes triangulation, polygon helpers and quad grids to a `Module` under names that begin
 * with "keln.utils.". Classes come first, with constructors and fields, followed by the static
 * helper groups. Lambdas select overloads, own the lists that the C++ functions fill or change,
 * and return them as results, so callers never pass an output list.
 */
#include "framework/foundation/math/mesh_trianglator.h"
#include "framework/foundation/math/polygen.h"
#include "framework/foundation/math/polygen_utils.h"
#include "framework/foundation/math/quad_generator.h"
#include "framework/foundation/math/register_math.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"
#include "platform/math/random.h"
#include "platform/reflect/registration.h"

namespace keln::math_registration {

void RegisterPolygons(Module& module) {
    // The base gets no constructor, so it serves as a type only; `Vertex` names it as its base in
    // the next registration.
    RegisterClass<IVertex>(module, "keln.utils.polygen.IVertex");
    // The four-argument constructor takes the index before the coordinates. `Set` has two forms,
    // three floats or one Vector3, and neither is given an index.
    RegisterClass<Vertex, IVertex>(module, "keln.utils.polygen.Vertex")
        .Constructor<>()
        .Constructor<int32_t, float, float, float>()
        .Field("index", &Vertex::index)
        .Field("x", &Vertex::x)
        .Field("y", &Vertex::y)
        .Field("z", &Vertex::z)
        .Method("ToString", &Vertex::ToString)
        .Method("ToVec", &Vertex::ToVec)
        .Method("ToVec2", &Vertex::ToVec2)
        .Method("Set", [](Vertex& v, float x, float y, float z) { v.Set(x, y, z); })
        .Method("Set", [](Vertex& v, Vector3 position) { v.Set(position); });
    RegisterClass<Triangle>(module, "keln.utils.polygen.Triangle")
        .Constructor<>()
        .Field("a", &Triangle::a)
        .Field("b", &Triangle::b)
        .Field("c", &Triangle::c);

    // The two constructors differ only in the element type, and the explicit span selects the
    // matching C++ one. `bounds` alone is marked `kTransient`.
    RegisterClass<MeshTrianglator>(module, "keln.utils.mesh.MeshTrianglator")
        .Constructor([](List<Vector2> points) { return MeshTrianglator(std::span<const Vector2>(points)); })
        .Constructor([](List<Vector3> points) { return MeshTrianglator(std::span<const Vector3>(points)); })
        .Field("bounds", &MeshTrianglator::bounds, kTransient)
        .Method("Triangulate", [](MeshTrianglator& self) { return self.Triangulate(); })
        .Method("Caculate", &MeshTrianglator::Caculate)
        .Method("Area", &MeshTrianglator::Area)
        .StaticMethod("inside_triangle", &MeshTrianglator::inside_triangle);

    // The points are taken by value and then moved, so the new polygon gets its own list without a
    // second copy, and later edits to the caller's list do not reach it.
    RegisterClass<Polygen>(module, "keln.utils.polygen.Polygen")
        .Constructor([](std::vector<Vector3> contours) { return Polygen(std::move(contours)); })
        .Field("nodes", &Polygen::nodes)
        .Method("Union", &Polygen::Union)
        .StaticMethod("get_rect", [](List<Vector3> p) { return Polygen::get_rect(p); });

    namespace PU = PolygenUtils;
    // Argument order needs care: `Contains` takes the point first and the vertices second, the
    // reverse of "keln.RectMath2F". The random functions receive their `Random` as a raw pointer,
    // which the bindings pass on without a null check.
    RegisterStatic(module, "keln.utils.polygen.PolygenUtils")
        .StaticMethod("max_value", &PU::max_value)
        .StaticMethod("min_value", &PU::min_value)
        .StaticMethod("InsideTriangle", [](List<Vertex> contours, Vector2 p, int32_t a, int32_t b,
                                           int32_t c) { return PU::InsideTriangle(contours, p, a, b, c); })
        .StaticMethod("RandomPosition2", [](List<Vector3> contours, List<Triangle> tris,
                                            Random* seed) { return PU::RandomPosition2(contours, tris, seed); })
        .StaticMethod("RandomPosition3", [](List<Vector3> contours, List<Triangle> tris,
                                            Random* seed) { return PU::RandomPosition3(contours, tris, seed); })
        .StaticMethod("random_vec2", [](List<Vector3> contours, int32_t a, int32_t b, int32_t c,
                                        Random* rand) { return PU::random_vec2(contours, a, b, c, rand); })
        .StaticMethod("random_vec3", [](List<Vector3> contours, int32_t a, int32_t b, int32_t c,
                                        Random* rand) { return PU::random_vec3(contours, a, b, c, rand); })
        .StaticMethod("Contains", [](Vector2 p, List<Vector2> vertices) { return PU::Contains(p, vertices); })
        .StaticMethod("Overlap",
                      [](List<Vector2> poly1, List<Vector2> poly2) {
                          std::vector<Vector2> shared;
                          // `shared` starts empty for each call and is returned with the flag, so
                          // nothing carries over from an earlier pair of polygons.
                          const bool overlap = PU::Overlap(poly1, poly2, shared);
                          return std::tuple(overlap, shared);
                      })
        .StaticMethod("CreateConvexOutside",
                      [](std::vector<Vector2> corners) { return PU::CreateConvexOutside(corners); })
        .StaticMethod("CreateConcaveOutside",
                      [](std::vector<Vector2> corners) { return PU::CreateConcaveOutside(corners); })
        .StaticMethod("GetTextureContours", &PU::GetTextureContours)
        .StaticMethod("Expend", [](List<Vector3> pList, float offset) {
            std::vector<Vector3> to;
            // The output list sits between the points and the offset in C++; the binding drops it
            // from the arguments and returns it.
            PU::Expend(pList, to, offset);
            return to;
        });

    RegisterStatic(module, "keln.utils.mesh.QuadGenerator")
        .StaticMethod("Generate",
                      [](float width, float height, int32_t segX, int32_t segY, float uvBias) {
                          // This form makes a new mesh, while the one below refills the mesh it is
                          // given and discards its old contents. Counts below 1 throw
                          // `OutOfRangeError`, which these lambdas do not catch.
                          return QuadGenerator::Generate(width, height, segX, segY, uvBias);
                      })
        .StaticMethod("Generate",
                      [](Ref<Mesh> mesh, float width, float height, int32_t segX, int32_t segY, float uvBias) {
                          return QuadGenerator::Generate(mesh, width, height, segX, segY, uvBias);
                      })
        .StaticMethod("Generator", [](Vector4 position, Vector4 uv, int32_t segX, int32_t segY, float uvbias) {
            std::vector<Vector3> poses;
            std::vector<Vector2> uvs;
            std::vector<int32_t> indics;
            // The generator appends, and its indices count from 0. Fresh lists on each call keep
            // the two in step: with vertices already present, the new indices would point at the
            // old ones.
            QuadGenerator::Generator(position, uv, poses, uvs, indics, segX, segY, uvbias);
            return std::tuple(poses, uvs, indics);
        });
}

}  // namespace keln::math_registration
