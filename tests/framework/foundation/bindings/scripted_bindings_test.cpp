/*
 * Runs the bindings from Lua to check that the registered types are reachable and that values
 * cross the border in both directions. Each test hands a script to the fixture's Check, and the
 * assertions sit in the script itself.
 */
#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/nav_mesh_builder.h"

namespace keln {
namespace {

using support::At;

class ScriptedBindings : public ScriptFixture {
protected:
    ScriptedBindings() {
        // Registration comes before the state is created, so the types are there for scripts to
        // find under host.keln.
        RegisterFoundationTypes();
        state = LuaState::Create();
    }
};

TEST_F(ScriptedBindings, JumpPathIsFetchedAndReadFromScript) {
    support::NavMeshBuilder mesh(support::GroundPlan{{". ."}, 4});
    support::NavMeshBuilder::Jump& jump = mesh.AddJump(7, {});
    jump.points = {{At(3, 2)}, {At(6, 3, 2)}, {At(9, 2)}};
    const std::vector<uint8_t> file = mesh.Build();
    state->globals().Set("river", Bytes(file.begin(), file.end()));
    // Output parameters come back as further results, and the buffer argument is replaced by its
    // capacity, 1024. Lua counts from 1, so paths[2] is the middle point (6,3,2). The location is
    // asked for at y 5 and answered at y 0, the height of the ground.
    Check(R"(
        local K = host.keln
        local scene, bounds = K.NavDll.nav_init_scene(river)
        assert(scene ~= 0 and bounds.width == 12, tostring(bounds))
        local status, bytes, size = K.NavDll.nav_get_jump_path_buffer(scene, 7, 0, 1024)
        assert(status == 0 and #bytes == size, status)
        local reader = K.ByteReader(bytes)
        local path = K.NavCppJumPath.ReadJumpPathBuffer(reader, 7, size)
        assert(reader.byteAvailable == 0 and #path.paths == 3 and path.pathId == 7)
        assert(tostring(path.paths[2]) == '(6,3,2)', tostring(path.paths[2]))
        local found, next = path:GetNextPoint(path.paths[1]:ToVec3())
        assert(found and next.x == 6)
        local info = K.cpp_location_info()
        info.pos = K.cpp_vector3(3, 5, 2)
        local located
        status, located = K.NavDll.nav_get_location_info(scene, info)
        assert(status == 0 and located.passable == 1 and located.pos.y == 0, located.pos.y)
        assert(K.NavDll.nav_remove_scene(scene) == 0)
        assert(tostring(K.PhysicStatus(K.PhysicMode.UseGravity | K.PhysicMode.UseRvo)) == 'physic: UseGravity, UseRvo')
        assert(K.NavDll.AnimHash('idle') == K.NavDll.nav_anim_hash('idle', -1))
    )");
}

TEST_F(ScriptedBindings, PackerZipperAndRecordsAreReachable) {
    // Pack and Sort return the changed list as a result, so the script must use that one and not
    // the table it passed in. The area of width 100 cannot fit into 64, hence the false from Pack.
    // Exceptions thrown in C++ arrive as Lua errors, which pcall catches, and the fourth argument
    // of find switches patterns off so that the message is matched as plain text.
    Check(R"(
        local K = host.keln
        local packer = K.CppRectPack(64, 64, 0)
        local all, areas = packer:Pack({ K.TextureArea(32, 16, 7), K.TextureArea(100, 1, 8) })
        assert(not all and areas[1].status == K.TextureArea.Status.Done and areas[2].status == 0)
        assert(tostring(areas[1]) == 'TA[ID:7,X:0,Y:0,W:32,H:16]', tostring(areas[1]))
        local ok, w, h = packer:GetPowerPackSize()
        assert(ok and w == 32 and h == 16 and packer.count == 1)
        local sorted = K.CppRectPack.Sort({ K.TextureArea(1, 5, 1), K.TextureArea(1, 9, 2) }, K.RectPackMethod.YFirst)
        assert(sorted[1].id == 2)
        packer:Dispose()
        local failed, message = pcall(packer.Pack, packer, {})
        assert(not failed and message:find('CppRectPack is disposed', 1, true), message)
        assert(K.IntRect(1, 8, 2, 6):GetHashCode() == 8)
        assert(K.CppZipper.Unzip(K.CppZipper.Zip('hello hello hello')) == 'hello hello hello')
        local bad, text = pcall(K.CppZipper.Zip, 'x', 12)
        assert(not bad and text:find('zip fail err: 1', 1, true), text)
        local read, bytes = K.CppFileTools.ReadAsset('/nonexistent', 'file')
        assert(not read and bytes == nil)
    )");
}

}  // namespace
}  // namespace keln
