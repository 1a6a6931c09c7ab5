/*
 * Drives the record tools and the annotation types from Lua, with the expectations written as
 * asserts inside the scripts. Each test registers the foundation types before it runs its script,
 * so registration has to bear being called more than once in a process.
 */
#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "platform/script/lua_state.h"

namespace keln {
namespace {

TEST(ScriptedRecords, ScriptsWriteAndReadRecords) {
    RegisterFoundationTypes();
    const auto state = LuaState::Create();
    // Both "gold" writes give index 0, so a one-entry table is enough for reading; the pool counts
    // from 0 although the Lua table starts at 1. The refused nil string must leave no bytes
    // behind, or the later reads would be out of step and byteAvailable would not end at 0. The
    // script reads the array's count of 1 itself and then its one Vector2 through the reader that
    // Tools.Get finds.
    state->Run(R"(
        local K, P = host.keln, host.platform
        local Tools = K.ByteArrayTools
        local child = K.ByteWriter()
        child:WriteShort(-3)
        local writer = K.ByteWriter()
        assert(writer:WriteInt(5) == 4)
        writer:WriteString("é")
        writer:WriteHash(K.HashCode.Parse("abc"))
        writer:WriteChild(child)
        local pool = K.ValuePool()
        Tools.WriteString(writer, "gold", pool)
        Tools.WriteString(writer, "gold", pool)
        Tools.WriteVec3(writer, P.Vector3(1, 2, 3))
        Tools.WriteArray(writer, {P.Vector2(4, 5)}, pool, P.Vector2)
        assert(pool.Count == 1 and pool:Item(0) == "gold")
        assert(not pcall(Tools.WriteString, writer, nil, pool))
        local bytes = writer:Compress():ToBuffer()
        assert(bytes:byte(1) == 0x78)

        local reader = K.ByteReader(bytes)
        reader:Decompress()
        assert(reader:ReadInt() == 5 and reader:ReadString() == "é")
        assert(reader:ReadHash() == K.HashCode(0, 0, 0, 0xABC))
        assert(reader:ReadChild():ReadShort() == -3)
        local strings = {"gold"}
        assert(Tools.ReadString(reader, strings) == "gold" and Tools.ReadString(reader, strings) == "gold")
        local vector = Tools.Read(P.Vector3, reader, strings)
        assert(vector.x == 1 and vector.y == 2 and vector.z == 3)
        assert(reader:ReadInt() == 1)
        assert(Tools.Get(P.Vector2):ReadObject(reader, strings).y == 5)
        assert(reader.byteAvailable == 0)
        local ok, message = pcall(reader.ReadByte, reader)
        assert(not ok and message:find("p:", 1, true), message)
        assert(Tools.Get(K.ByteWriter) == nil)
        assert(Tools.UnZip(Tools.Zip("abc")) == "abc")
    )");
}

TEST(ScriptedRecords, AnnotationsCarryTheirValues) {
    RegisterFoundationTypes();
    const auto state = LuaState::Create();
    // Host classes such as P.Vector3 are passed as types and compare equal when read back.
    // Arguments left out show their defaults: an asset given only "lua" has no type, and its label
    // is the empty string. A single type given to TypeLimiteAttribute serves both as baseType and
    // as the only entry of limites.
    state->Run(R"(
        local R, P = host.keln.refactor, host.platform
        local asset = R.AssetAttribute(P.Vector3, "mp4")
        assert(asset.type == P.Vector3 and asset.ext == "mp4" and asset.label == "")
        assert(R.AssetAttribute("lua").type == nil)
        local limit = R.TypeLimiteAttribute(P.Vector2)
        assert(limit.baseType == P.Vector2 and #limit.limites == 1 and limit.limites[1] == P.Vector2)
        local id = R.ComponentGUIDAttribute()
        assert(id.mode == R.ComponentGUIDAttribute.Mode.Long and id.canReset)
        assert(R.ExcelAttribute("items", "Items").label == "Items")
        assert(R.PropertyDescriptorAttribute("name").tips == "")
        assert(R.EnumFlagAttribute("flags").label == "flags" and R.LayerTypeAttribute().label == "")
        assert(R.EnumDescriptorAttribute("kind").label == "kind")
    )");
}

}  // namespace
}  // namespace keln
