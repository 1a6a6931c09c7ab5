/*
 * Publishes `HashCode` and the `GUID` functions to the reflection module, then has the geometry,
 * polygon and rendering registrations add theirs. `RegisterGeometryTypes` is the entry point and
 * passes one module through the four steps in a fixed order. Lambdas stand where an overload must
 * be picked by argument type or where an updated argument has to come back with the result.
 */
#include "framework/foundation/register_types.h"

#include "framework/foundation/math/guid.h"
#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/math/register_math.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

void RegisterHashes(Module& module) {
    // The four words can be reached as fields or by index. `Item` returns a copy of a word, so
    // changing the hash by index needs `SetItem`, which assigns through `operator[]`.
    RegisterClass<HashCode>(module, "keln.HashCode")
        .Constructor<>()
        .Constructor<uint32_t, uint32_t, uint32_t, uint32_t>()
        .Field("m0", &HashCode::m0)
        .Field("m1", &HashCode::m1)
        .Field("m2", &HashCode::m2)
        .Field("m3", &HashCode::m3)
        .Method("Empty", &HashCode::Empty)
        .Method("ToString", &HashCode::ToString)
        .Method("Equals",
                [](const HashCode& code, const Value& other) {
                    // The test guards the conversion: a value that does not fit `HashCode`
                    // compares unequal instead of reaching `FromValue`.
                    return Conversion<HashCode>::Match(other) != Fit::None && FromValue<HashCode>(other) == code;
                })
        .Method("GetHashCode", &HashCode::GetHashCode)
        .Method("ToLong", &HashCode::ToLong)
        .Method("Item", [](const HashCode& code, int32_t index) { return code[index]; })
        .Method("SetItem", [](HashCode& code, int32_t index, uint32_t word) { code[index] = word; })
        .StaticField("SIZE", &HashCode::SIZE)
        .StaticField("Zero", &HashCode::Zero)
        .StaticMethod("Parse", [](const std::string& text) { return HashCode::Parse(text); })
        .StaticMethod("Parse", [](int64_t value) { return HashCode::Parse(value); })
        .StaticMethod("FromBytes", [](ByteSpan digest) { return HashCode::FromBytes(digest); });

    // Registered as static, with no constructor. `Generate` can be called with a district and a
    // platform or with nothing, and `GetHashCode` with one string or a list of them.
    RegisterStatic(module, "keln.GUID")
        .StaticField("C_MARK_TIME_STAMP", &GUID::C_MARK_TIME_STAMP)
        .StaticField("C_MARK_DISTRICT", &GUID::C_MARK_DISTRICT)
        .StaticField("C_MARK_PLAT", &GUID::C_MARK_PLAT)
        .StaticField("C_MARK_BASE", &GUID::C_MARK_BASE)
        .StaticField("LOW_MASK", &GUID::LOW_MASK)
        .StaticField("HIGH_MASK", &GUID::HIGH_MASK)
        .StaticMethod("GetHashCode", [](const std::string& text) { return GUID::GetHashCode(text); })
        .StaticMethod("GetHashCode", [](const std::vector<std::string>& texts) { return GUID::GetHashCode(texts); })
        .StaticMethod("GetHashCode64", &GUID::GetHashCode64)
        .StaticMethod("Generate",
                      [](uint32_t district, uint32_t platform) { return GUID::Generate(district, platform); })
        .StaticMethod("Generate", [] { return GUID::Generate(); })
        .StaticMethod("GeneratHash64", &GUID::GeneratHash64)
        .StaticMethod("GenerateInt64", &GUID::GenerateInt64)
        .StaticMethod("GenerateString128", &GUID::GenerateString128)
        .StaticMethod("GeneratString64HashByInstanceId", &GUID::GeneratString64HashByInstanceId)
        .StaticMethod("GenerateHash64ByInstanceId",
                      [](int32_t instanceId, std::string id) {
                          // `id` is the lambda's own copy, so a change the call makes to it would
                          // be lost to the caller; returning it beside the flag hands the value
                          // back.
                          const bool renewed = GUID::GenerateHash64ByInstanceId(instanceId, id);
                          return std::tuple(renewed, id);
                      })
        .StaticMethod("GenerateHash64ByInstanceId",
                      [](int32_t instanceId, int64_t id) {
                          // The same exchange for an integer id; the type of the second argument
                          // selects this binding or the string one.
                          const bool renewed = GUID::GenerateHash64ByInstanceId(instanceId, id);
                          return std::tuple(renewed, id);
                      })
        .StaticMethod("GenerateLong64ByIntanceId", &GUID::GenerateLong64ByIntanceId)
        .StaticMethod("NextUUID", &GUID::NextUUID);
}

}  // namespace

void RegisterGeometryTypes(Module& module) {
    RegisterHashes(module);
    math_registration::RegisterGeometry(module);
    math_registration::RegisterPolygons(module);
    math_registration::RegisterRendering(module);
}

}  // namespace keln
