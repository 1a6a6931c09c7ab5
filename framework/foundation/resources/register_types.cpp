#include "framework/foundation/register_types.h"

#include "framework/foundation/resources/hot_update_hooks.h"
#include "framework/foundation/resources/protected_bundle_io.h"
#include "framework/foundation/resources/protected_code.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

Bytes Copy(std::span<const uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

void RegisterCipher(Module& module) {
    using namespace ResourceCipher;
    RegisterStatic(module, "Zu.Resources.ResourceCipher")
        .StaticProperty("Magic", [] { return Copy(Magic); })
        .StaticProperty("HeaderSize", [] { return static_cast<int32_t>(HeaderSize); })
        .StaticMethod("IsProtected", [](Bytes data) { return IsProtected(data); })
        .StaticMethod("Protect",
                      [](std::optional<Bytes> plain) {
                          if (!plain) throw ArgumentError("Value cannot be null. (Parameter 'plain')");
                          return Protect(*plain);
                      })
        .StaticMethod("Unprotect", [](Bytes data) { return Unprotect(data); })
        .StaticMethod("DecodeLanguage", [](Bytes data) { return DecodeLanguage(std::move(data)); })
        .StaticMethod("EncodeLua", [](std::string source) { return EncodeLua(source); })
        .StaticMethod("DecodeLua", [](std::string payload) { return DecodeLua(payload); });
    // The master key and its sub-keys stay out of reach: a script's copy could never be cleared.
    RegisterStatic(module, "Zu.Resources.ResourceKey").StaticProperty("Id", [] { return Copy(ResourceKey::Id()); });
}

void RegisterLoaders(Module& module) {
    RegisterStatic(module, "Zu.Resources.ProtectedBundleIO")
        .StaticMethod("ReadProtected", &ProtectedBundleIO::ReadProtected)
        .StaticMethod("LoadFromFile", &ProtectedBundleIO::LoadFromFile)
        .StaticMethod("LoadFromFileAsync", &ProtectedBundleIO::LoadFromFileAsync);
    // Scripts know a module by its name. They load no native code: only start-up loads code modules.
    RegisterStatic(module, "Zu.Resources.ProtectedCode").StaticMethod("Packaged", [](Bytes image) {
        const Module* found = ProtectedCode::Packaged(image);
        return found ? std::optional<std::string>(found->name()) : std::nullopt;
    });
}

void RegisterHooks(Module& module) {
    using namespace HotUpdateHooks;
    RegisterStatic(module, "Zu.Resources.HotUpdateHooks")
        .StaticField("ResourceTarget", &ResourceTarget())
        .StaticField("NeedsRotate", &NeedsRotate())
        .StaticField("LoadAssets", &LoadAssets())
        .StaticMethod("SelectResourceTarget", &SelectResourceTarget)
        .StaticMethod("PackResourceTarget", &PackResourceTarget)
        .StaticMethod("ForceResourceRotate", &ForceResourceRotate)
        .StaticMethod("WrapLoadAssets", &WrapLoadAssets);
}

}  // namespace

void RegisterResourceTypes(Module& module) {
    RegisterCipher(module);
    RegisterLoaders(module);
    RegisterHooks(module);
}

}  // namespace keln
