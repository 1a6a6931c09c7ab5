#include "framework/foundation/resources/protected_code.h"

#include <optional>

#include "framework/foundation/resources/resource_cipher.h"
#include "platform/core/scope_exit.h"
#include "platform/crypto/deflate.h"
#include "platform/crypto/secret.h"
#include "platform/device/device.h"
#include "platform/modules/code_modules.h"
#include "platform/script/lua_chunk.h"

namespace keln::ProtectedCode {

Module& LoadAssembly(ByteSpan data) {
    std::optional<Bytes> decrypted;
    const ScopeExit wipe([&] {
        if (decrypted) Wipe(*decrypted);
    });
    if (ResourceCipher::IsProtected(data)) decrypted = ResourceCipher::Unprotect(data);
    const ByteSpan image = decrypted ? ByteSpan(*decrypted) : data;
    if (Module* packaged = Packaged(image)) return *packaged;
    return CodeModules::Load(image);
}

Module* Packaged(ByteSpan image) {
    if (Device::platformKind() != PlatformKind::Linux) return nullptr;
    try {
        return Module::Find(ReadModuleIdentity(image).name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

int LoadLua(lua_State* lua, const uint8_t* buffer, size_t size, const std::string& name) {
    const ByteSpan page = buffer ? ByteSpan(buffer, size) : ByteSpan();
    if (!ResourceCipher::IsProtected(page)) return LoadLuaChunk(lua, page, name);

    Bytes packed = ResourceCipher::Unprotect(page);
    const ScopeExit wipe([&] { Wipe(packed); });
    const SecretBytes chunk = InflateSecret(packed, ResourceCipher::kInflatedLimit);
    return LoadLuaChunk(lua, chunk, name);
}

}  // namespace keln::ProtectedCode
