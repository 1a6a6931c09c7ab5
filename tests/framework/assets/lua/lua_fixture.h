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
#include "framework/assets/startup/break_step.h"
#include "framework/foundation/math/guid.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/crypto/deflate.h"
#include "tests/framework/assets/lua/test_pages.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace keln {

/// The host with a state, over pages that a test writes.
class LuaHost : public testing::Test {
protected:
    LuaHost() {
        support::StartDrivenPlatform();
        RegisterAssetTypes();
        catalogueSheet = LuaReader::sheet();
    }
    /// The process keeps one state, and one page index: the next test meets a fresh state, as after a reload with no
    /// index, and the host's settings and the catalogue's look-up of the index as this one found them.
    ~LuaHost() override {
        LuaManager::runners() = runners;
        LuaManager::setServerMode(serverMode);
        LuaManager::onLuaEvnCreate() = onCreate;
        LuaManager::onPreReload() = onPreReload;
        LuaManager::onPostReload() = onPostReload;
        BreakStep::policy() = policy;
        LuaReader::sheet() = {};
        if (LuaManager::luaState()) {
            try {
                RunToEnd(LuaManager::Reload());
            } catch (const std::exception&) {
                // "meta.b lost": the fresh state has no page index, which is what the next test expects.
            }
        }
        LuaReader::sheet() = catalogueSheet;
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

private:
    LuaReader::SheetLookup catalogueSheet;
    const std::vector<std::shared_ptr<ILuaRunner>> runners = LuaManager::runners();
    const ServerMode serverMode = LuaManager::serverMode();
    const Action onCreate = LuaManager::onLuaEvnCreate();
    const Action onPreReload = LuaManager::onPreReload();
    const Action onPostReload = LuaManager::onPostReload();
    const EntryLogPolicy policy = BreakStep::policy();
};

}  // namespace keln
