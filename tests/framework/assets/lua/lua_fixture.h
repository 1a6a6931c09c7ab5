#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/lua/lua_pages.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/crypto/deflate.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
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

/// The host with a state, over pages that a test writes.
class LuaHost : public testing::Test {
protected:
    LuaHost() {
        support::StartDrivenPlatform();
        RegisterAssetTypes();
    }

    /// Makes these modules the catalogue's page index, with "json" from the system's Lua library.
    std::shared_ptr<TestPages> Serve(std::map<std::string, std::string> modules) {
        auto pages = std::make_shared<TestPages>(folder, modules, 0x030155, "pack" + std::to_string(++packs));
        LuaReader::sheet() = [pages](std::string_view fileEnd) -> std::shared_ptr<ILuaPages> {
            return fileEnd == LuaReader::metaFile() ? pages : nullptr;
        };
        return pages;
    }

    /// `LoadFile` or `Reload`, stepped to its end.
    static void RunToEnd(Routine routine) {
        while (routine.Step()) {
        }
    }

    void StartHost() {
        LuaManager::Init();
        RunToEnd(LuaManager::LoadFile());
    }

    /// Runs a chunk in the host's state that checks itself with `assert`.
    static void Check(std::string_view chunk) {
        try {
            LuaManager::luaState()->Run(chunk, "=test");
        } catch (const LuaError& error) {
            ADD_FAILURE() << error.what() << "\n" << error.traceback();
        }
    }

    /// "json" as the sample has it, and a "Logger" that keeps what it is told.
    static void AddJson() {
        LuaManager::luaState()->Run(R"(
            package.preload.json = function() return dofile('/usr/share/lua/5.4/dkjson.lua') end
            logged = {}
            package.preload.Logger = function() return { error = function(text) logged[#logged + 1] = text end } end
        )");
    }

    support::TempFolder folder;
    int packs = 0;
};

}  // namespace keln
