// The protected container as it arrives from the package or the download cache. The first byte picks the road:
//   0  the bytes as a whole container: format, key identifier and tag checks, and the language opener;
//   1  the bytes as IV and ciphertext under a good tag, so that the padding check meets any plaintext;
//   2  the bytes as the payload of a good container, opened as a Lua page is: inflated and compiled;
//   3  the same payload as a protected Lua text: Base64, opened, inflated and checked as UTF-8.
// Tags cannot be forged here, so roads 1 to 3 sign what the fuzzer made, as the packer would.

#include <lua.hpp>

#include <algorithm>

#include "build_settings.h"
#include "framework/foundation/resources/protected_code.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/core/error.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"

namespace {

using namespace keln;

Bytes Signed(ByteSpan ivAndCipher) {
    // An IV, then whole blocks of ciphertext, at least one.
    Bytes iv(16, 0);
    std::copy_n(ivAndCipher.begin(), std::min<size_t>(16, ivAndCipher.size()), iv.begin());
    ByteSpan cipher = ivAndCipher.size() > 16 ? ivAndCipher.subspan(16) : ByteSpan();
    Bytes blocks(cipher.begin(), cipher.begin() + static_cast<ptrdiff_t>(cipher.size() / 16 * 16));
    if (blocks.empty()) blocks.assign(16, 0);

    Bytes container(ResourceCipher::Magic.begin(), ResourceCipher::Magic.end());
    container.insert(container.end(), ResourceKey::Id().begin(), ResourceKey::Id().end());
    container.insert(container.end(), iv.begin(), iv.end());
    container.insert(container.end(), blocks.begin(), blocks.end());
    const SecretKey key = ResourceCipher::Derive(settings::kResourceAuthenticationLabel);
    const Sha256Digest tag = HmacSha256(key.bytes(), {ByteSpan(container)});
    container.insert(container.end(), tag.begin(), tag.end());
    return container;
}

void LoadAsLuaPage(ByteSpan container) {
    lua_State* lua = luaL_newstate();
    try {
        ProtectedCode::LoadLua(lua, container.data(), container.size(), "@fuzzed");
    } catch (const platform::Error&) {
    }
    lua_close(lua);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ByteSpan rest(data + 1, size - 1);
    try {
        switch (data[0] % 4) {
            case 0:
                LoadAsLuaPage(rest);
                ResourceCipher::DecodeLanguage(Bytes(rest.begin(), rest.end()));
                break;
            case 1:
                ResourceCipher::Unprotect(Signed(rest));
                break;
            case 2:
                LoadAsLuaPage(ResourceCipher::Protect(rest));
                break;
            default:
                ResourceCipher::DecodeLua(ToBase64(ResourceCipher::Protect(rest)));
                break;
        }
    } catch (const platform::Error&) {
        // Refusing hostile bytes with an error is the behaviour wanted.
    }
    return 0;
}
