/*
 * Runs one Lua script that calls the geometry, mesh, colour and material helpers through their
 * script names. It shows that the bindings carry arguments, results and enum values across
 * correctly. A failed assertion in the script names no C++ expectation.
 */
#include <gtest/gtest.h>

#include "framework/foundation/register_types.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

TEST(MathScripts, ReachTheGeometryHelpers) {
    // The platform is started and the types are registered before the Lua state is created.
    support::StartDrivenPlatform();
    RegisterFoundationTypes();
    const auto state = LuaState::Create();
    // Values filled by reference in C++ come back as extra results, as with the crossing point
    // after the flag. Lists arrive as Lua tables counted from 1, so corners[3] is the far corner,
    // (1 + 3, 2 + 4). Four outline points cut into two triangles give six indices. Turning the
    // square by 90 degrees about its centre (1, 1) moves (2, 0) to (2, 2), and the inner matrix
    // then undoes the box matrix. Opaque red has the bits 0xFFFF0000, which read as a signed
    // 32-bit number is -65536. A grid of two cells by one needs 3 * 2 = 6 vertices.
    state->Run(R"(
        local V2, V3 = host.platform.Vector2, host.platform.Vector3
        local VM = host.keln.VectorMath
        assert(math.abs(VM.CalcOrientation(V3(1, 0, 0)) - 90) < 1e-4)
        assert(VM.IntDegree(30, 8) == 45)
        assert(host.keln.FloatMathExtensions.GetNextPow(4097) == 16384)
        assert(host.keln.FloatMathExtensions.Compare(1, 2, host.keln.ValueCompareType.Less))
        local crossed, at = host.keln.LineMath2F.SegmentsIntersect(V2(0, 0), V2(2, 2), V2(0, 2), V2(2, 0))
        assert(crossed and at.x == 1 and at.y == 1)
        local clipped = host.keln.RectMath2F.PolygenIntersect(
            {V2(-1, -1), V2(3, -1), V2(3, 3), V2(-1, 3)}, host.platform.Rect(0, 0, 2, 2))
        assert(#clipped == 4)

        local shield = host.keln.ShapeShield()
        shield.width, shield.distance = 4, 2
        local circle = host.keln.ShapeCircle()
        circle.position, circle.radius = V3(1, 0, 2), 0.1
        assert(shield:Hit(circle))

        local cut = host.keln.utils.mesh.MeshTrianglator({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)})
        assert(#cut:Triangulate() == 6 and cut:Area() == 1)
        local outline = host.keln.utils.polygen.PolygenUtils.CreateConvexOutside(
            {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1), V2(0.5, 0.5)})
        assert(#outline == 5)
        local MU = host.keln.MatrixUtils
        local corners = MU.FillRect(host.platform.Rect(1, 2, 3, 4))
        assert(#corners == 4 and corners[3].x == 4 and corners[3].y == 6)
        local box, turned = MU.BuildGradientBox({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, 90)
        assert(math.abs(turned[2].x - 2) < 1e-4 and math.abs(turned[2].y - 2) < 1e-4)
        local inner = MU.CalcInnerbound({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, 90)
        local back = inner:MultiplyPoint(box:MultiplyPoint(V3(0.3, 0.7, 0)))
        assert(math.abs(back.x - 0.3) < 1e-4 and math.abs(back.y - 0.7) < 1e-4)
        local grid = host.keln.utils.mesh.QuadGenerator.Generate(4, 1, 2, 1, 0)
        assert(grid.vertexCount == 6)

        local matrix = host.keln.utils.color.ColorMatrix(0, 0, 1, 0)
        assert(matrix:GetOffset().x == 1)
        local ColorUtils = host.keln.utils.color.ColorUtils
        assert(ColorUtils.ColorToInt(host.platform.Color(1, 0, 0, 1)) == -65536)
        assert(ColorUtils.StringToColor("#FF000080").r == 1)

        local SP = host.keln.utils.material.ShaderProperty
        assert(SP.HashToProperty(host.keln.GUID.GetHashCode("_MainTex")) == SP.MainTex)
        assert(SP.KEY_BORDER_OFF == "BORDER_OFF")
        assert(host.keln.utils.animation.AnimatorType.GetName(1) == "<runtime_unknown>")
        assert(host.keln.utils.animation.AnimatorType.IsMandatory(host.keln.utils.animation.AnimatorType.IsDead))
    )");
}

}  // namespace
}  // namespace keln
