#pragma once

#include <fmt/format.h>

#include <map>
#include <sstream>
#include <string>

#include "framework/assets/lua/lua_pages.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/crypto/deflate.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace keln {

/// A page as the packer stores it before scrambling: the source, deflated and sealed in a container.
inline std::string ProtectedPage(std::string_view source) {
    return std::string(AsText(ResourceCipher::Protect(Deflate(AsBytes(source)))));
}

/// Pages of one pack file, written by Python: each one scrambled with the mask, then zlib-compressed.
class TestPages final : public ILuaPages {
public:
    TestPages(const support::TempFolder& folder, const std::map<std::string, std::string>& modules,
              int32_t mask = 0x030155, std::string name = "pack.bytes") {
        static const std::string script = R"(
import sys, zlib
mask = int(sys.argv[1])
pack = b''
for line in sys.stdin.read().split():
    page = bytearray(bytes.fromhex(line))
    value, position, step = mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF
    while value and position < len(page):
        page[position] ^= value
        position += step
        step += 1
    stored = zlib.compress(bytes(page))
    print(len(pack), len(stored), len(page))
    pack += stored
open(sys.argv[2], 'wb').write(pack)
)";
        std::string input;
        for (const auto& [key, page] : modules) {
            for (const unsigned char c : page) input += fmt::format("{:02x}", c);
            input += "\n";
        }
        pack.name = "lua/meta64.bytes";
        pack.file = folder.PathOf(name);
        pack.mask = mask;
        std::istringstream lines(support::RunPython(script, input, {std::to_string(mask), pack.file}));
        for (const auto& [key, page] : modules) {
            FilePage found;
            lines >> found.offset >> found.size >> found.fullsize;
            pages[GUID::GetHashCode(key)] = found;
        }
    }

    int LoadLua(lua_State* L, std::string_view key) override {
        const auto found = pages.find(GUID::GetHashCode(key));
        if (found == pages.end()) return -1;
        return LoadLuaPage(L, key, pack, found->second);
    }
    bool available() const override { return read; }
    void ReadSync() override { read = true; }

    LuaPack pack;
    std::map<int32_t, FilePage> pages;
    bool read = false;
};

}  // namespace keln
