#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "framework/foundation/register_types.h"
#include "framework/foundation/resources/hot_update_hooks.h"
#include "framework/foundation/resources/protected_bundle_io.h"
#include "framework/foundation/resources/protected_code.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/android/stand_in_host.h"
#include "platform/content/text_asset.h"
#include "platform/core/scope_exit.h"
#include "platform/crypto/deflate.h"
#include "platform/device/device.h"
#include "platform/reflect/conversion.h"
#include "platform/script/lua_state.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_module.h"
#include "tests/support/test_process.h"
#include "tests/support/zip_package.h"

namespace keln {
namespace {

using support::BundleBytes;
using support::ErrorOf;
using testing::HasSubstr;

constexpr char kAuthentication[] = "Protected resource authentication failed";

std::string Protected(std::string_view plain) { return std::string(AsText(ResourceCipher::Protect(AsBytes(plain)))); }

std::string Spoilt(std::string container) {
    container[40] ^= 4;
    return container;
}

std::string TextIn(const Ref<Bundle>& bundle, std::string_view path) {
    return bundle ? std::string(bundle->Load<TextAsset>(path)->text()) : "no bundle";
}

class ProtectedFiles : public testing::Test {
protected:
    ProtectedFiles() { support::StartDrivenPlatform(); }
    /// With its files at `fixed`, for a test whose launches find them again.
    explicit ProtectedFiles(std::string fixed) : folder(std::move(fixed)) { support::StartDrivenPlatform(); }
    // Bundles are the process's: what the test opened would keep its name taken for the next.
    ~ProtectedFiles() override {
        for (const Ref<Bundle>& bundle : Bundle::AllOpen()) {
            if (bundle) bundle->Unload();
        }
    }

    support::TempFolder folder;
    support::LogCapture log;
};

TEST_F(ProtectedFiles, OnlyFilesThatBeginWithTheMagicAreRead) {
    const std::string container = Protected("payload");
    folder.Write("locked", container);
    folder.Write("short", "ZURSC00");
    folder.Write("plain", BundleBytes({{"a.txt", "one"}}));
    folder.Write("folder/inside", "x");
    EXPECT_EQ(ProtectedBundleIO::ReadProtected(folder.PathOf("locked")), Bytes(container.begin(), container.end()));
    for (const char* name : {"short", "plain", "folder", "absent"}) {
        EXPECT_EQ(ProtectedBundleIO::ReadProtected(folder.PathOf(name)), std::nullopt) << name;
    }
}

TEST_F(ProtectedFiles, ContainerOfTwoGibibytesIsTooLarge) {
    const std::string path = folder.Write("huge", "ZURSC001");
    ASSERT_EQ(truncate(path.c_str(), int64_t{1} << 31), 0);
    EXPECT_EQ(ErrorOf([&] { ProtectedBundleIO::ReadProtected(path); }), "Protected resource is too large");
}

TEST_F(ProtectedFiles, BundleOpensFromAContainerOrFromItsPlainFile) {
    folder.Write("locked", Protected(BundleBytes({{"a.txt", "secret"}}, "locked")));
    folder.Write("plain", BundleBytes({{"a.txt", "open"}}, "plain"));
    EXPECT_EQ(TextIn(ProtectedBundleIO::LoadFromFile(folder.PathOf("locked")), "a.txt"), "secret");
    EXPECT_EQ(TextIn(ProtectedBundleIO::LoadFromFile(folder.PathOf("plain")), "a.txt"), "open");
    EXPECT_FALSE(ProtectedBundleIO::LoadFromFile(folder.PathOf("absent")));
}

TEST_F(ProtectedFiles, AlteredContainerOpensNoBundle) {
    folder.Write("spoilt", Spoilt(Protected(BundleBytes({{"a.txt", "secret"}}, "spoilt"))));
    EXPECT_EQ(ErrorOf([&] { ProtectedBundleIO::LoadFromFile(folder.PathOf("spoilt")); }), kAuthentication);
    EXPECT_EQ(ErrorOf([&] { ProtectedBundleIO::LoadFromFileAsync(folder.PathOf("spoilt")); }), kAuthentication);
    EXPECT_TRUE(Bundle::AllOpen().empty());
}

TEST_F(ProtectedFiles, BundleOpensInTheBackgroundEitherWay) {
    folder.Write("locked", Protected(BundleBytes({{"a.txt", "secret"}}, "locked")));
    folder.Write("plain", BundleBytes({{"a.txt", "open"}}, "plain"));
    const auto locked = ProtectedBundleIO::LoadFromFileAsync(folder.PathOf("locked"));
    const auto plain = ProtectedBundleIO::LoadFromFileAsync(folder.PathOf("plain"));
    while (!locked->isDone() || !plain->isDone()) std::this_thread::yield();
    EXPECT_EQ(TextIn(locked->bundle(), "a.txt"), "secret");
    EXPECT_EQ(TextIn(plain->bundle(), "a.txt"), "open");
}

class PackagedFiles : public ProtectedFiles {
protected:
    PackagedFiles() : ProtectedFiles(support::TestProcess::persistentFolder() + "/launch") {
        folder.Write("game.apk",
                     support::ZipPackage({{"assets/locked.bundle", Protected(BundleBytes({{"a.txt", "p"}}, "locked"))},
                                          {"assets/plain.bundle", BundleBytes({{"a.txt", "q"}}, "plain")}}));
    }

    /// Runs `checks` in a launch of the application packed in game.apk, on Android with the stand-in host.
    void InALaunch(const std::function<void()>& checks) {
        support::InOwnProcess({folder.PathOf("game.apk!/assets"), folder.PathOf("game.apk"), folder.PathOf("data")},
                              [&] {
                                  Device::SetPlatform(PlatformKind::Android, true);
                                  Android::SetHost(std::make_shared<StandInHost>());
                                  checks();
                              });
    }
};

TEST_F(PackagedFiles, OnAndroidTheHostReadsPackedContainers) {
    InALaunch([&] {
        const std::string locked = folder.PathOf("game.apk!/assets/locked.bundle");
        EXPECT_TRUE(ResourceCipher::IsProtected(ProtectedBundleIO::ReadProtected(locked).value()));
        EXPECT_EQ(TextIn(ProtectedBundleIO::LoadFromFile(locked), "a.txt"), "p");
        EXPECT_EQ(TextIn(ProtectedBundleIO::LoadFromFile(folder.PathOf("game.apk!/assets/plain.bundle")), "a.txt"),
                  "q");
    });
}

TEST_F(PackagedFiles, APackedPathNeverReachesTheFileSystem) {
    // A container on disk under that very path, where no package is.
    const std::string path = folder.Write("elsewhere!/assets/plain.bundle", Protected("planted"));
    InALaunch([&] {
        EXPECT_EQ(ProtectedBundleIO::ReadProtected(path), std::nullopt);
        Device::SetPlatform(PlatformKind::Linux, false);
        EXPECT_EQ(ProtectedBundleIO::ReadProtected(path), std::nullopt);
    });
}

TEST_F(PackagedFiles, OnTheDesktopTheArchiveReaderOpensPackedContainers) {
    InALaunch([&] {
        Device::SetPlatform(PlatformKind::Linux, false);
        const std::string locked = folder.PathOf("game.apk!/assets/locked.bundle");
        const std::string plain = folder.PathOf("game.apk!/assets/plain.bundle");
        EXPECT_TRUE(ResourceCipher::IsProtected(ProtectedBundleIO::ReadProtected(locked).value()));
        EXPECT_EQ(ProtectedBundleIO::ReadProtected(plain), std::nullopt);
        EXPECT_EQ(ProtectedBundleIO::ReadProtected(folder.PathOf("game.apk!/assets/absent.bundle")), std::nullopt);
        const Ref<Bundle> opened = ProtectedBundleIO::LoadFromFile(locked);
        EXPECT_EQ(TextIn(opened, "a.txt"), "p");
        EXPECT_EQ(TextIn(ProtectedBundleIO::LoadFromFile(plain), "a.txt"), "q");
        if (opened) opened->Unload();
        const auto request = ProtectedBundleIO::LoadFromFileAsync(locked);
        while (!request->isDone()) std::this_thread::yield();
        EXPECT_EQ(TextIn(request->bundle(), "a.txt"), "p");
    });
}

class ProtectedModules : public testing::Test {
protected:
    ProtectedModules() { support::StartDrivenPlatform(); }

    static Value Who(Module& module) { return module.FindType("game.Entry")->Call("Who", {}); }
};

TEST_F(ProtectedModules, ProtectedModuleIsOpenedLoadedAndRuns) {
    const Bytes plain = support::TestModule("alpha");
    const Bytes container = ResourceCipher::Protect(plain);
    Module& alpha = ProtectedCode::LoadAssembly(container);
    EXPECT_EQ(alpha.name(), "alpha");
    EXPECT_EQ(Who(alpha), Value("alpha"));
    // Once it is loaded, the same module is found again rather than loaded twice.
    EXPECT_EQ(&ProtectedCode::LoadAssembly(plain), &alpha);
    EXPECT_EQ(ProtectedCode::Packaged(plain), &alpha);
}

TEST_F(ProtectedModules, PlainModuleIsLoadedAsItIsAndLeftAlone) {
    // Not loaded before: in a process of its own.
    support::InOwnProcess([&] {
        const Bytes plain = support::TestModule("beta");
        const Bytes copy = plain;
        EXPECT_EQ(ProtectedCode::Packaged(plain), nullptr);
        EXPECT_EQ(Who(ProtectedCode::LoadAssembly(plain)), Value("beta"));
        EXPECT_EQ(plain, copy);
    });
}

TEST_F(ProtectedModules, AlteredModuleIsNotLoaded) {
    // A module stays loaded for the rest of the process, so this one must be the process's first sight of it.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        const std::string spoilt = Spoilt(std::string(AsText(ResourceCipher::Protect(support::TestModule("alpha")))));
        EXPECT_EQ(ErrorOf([&] { ProtectedCode::LoadAssembly(AsBytes(spoilt)); }), kAuthentication);
        EXPECT_EQ(Module::Find("alpha"), nullptr);
    });
}

TEST_F(ProtectedModules, PackagedFindsNothingOffTheDesktopOrInGarbage) {
    const Bytes alpha = support::TestModule("alpha");
    ProtectedCode::LoadAssembly(alpha);
    EXPECT_EQ(ProtectedCode::Packaged(AsBytes("no module at all")), nullptr);
    const PlatformKind kind = Device::platformKind();
    const bool mobile = Device::isMobile();
    Device::SetPlatform(PlatformKind::Android, true);
    EXPECT_EQ(ProtectedCode::Packaged(alpha), nullptr);
    Device::SetPlatform(kind, mobile);
}

class ProtectedPages : public ScriptFixture {
protected:
    ProtectedPages() {
        RegisterFoundationTypes();
        state = LuaState::Create();
        state->SetModuleLoader([this](lua_State* lua, std::string_view name) {
            const auto page = pages.find(std::string(name));
            if (page == pages.end()) return -1;
            const std::string& bytes = page->second;
            const int status = ProtectedCode::LoadLua(lua, AsBytes(bytes).data(), bytes.size(), "@" + page->first);
            if (status != 0) throw Error(LuaStackText(lua, -1));
            return 1;
        });
    }

    std::map<std::string, std::string> pages;
};

std::string ProtectedPage(std::string_view source) {
    const Bytes packed = Deflate(AsBytes(source));
    return std::string(AsText(ResourceCipher::Protect(packed)));
}

TEST_F(ProtectedPages, ProtectedPageIsRequiredAndRuns) {
    pages["hero"] = ProtectedPage("local hero = { power = 6 * 7 }\nreturn hero");
    pages["empty"] = ProtectedPage("");
    pages["plain"] = "return 'plain ' .. ...";
    EXPECT_EQ(state->Run<int64_t>("return require('hero').power"), 42);
    EXPECT_EQ(state->Run<bool>("return require('empty')"), true);
    EXPECT_EQ(state->Run<std::string>("return require('plain')"), "plain plain");
}

TEST_F(ProtectedPages, ShortPageGoesStraightToTheInterpreter) {
    pages["seven"] = "x=7 y=1";
    ASSERT_EQ(pages["seven"].size(), 7);
    EXPECT_EQ(state->Run<int64_t>("require('seven') return x"), 7);
    pages["broken"] = "ZURSC0";
    EXPECT_THAT(ErrorOfChunk("require 'broken'"), HasSubstr("broken:1:"));
}

TEST_F(ProtectedPages, AlteredPageFailsTheRequireAndCompilesNothing) {
    pages["hero"] = Spoilt(ProtectedPage("loaded = true"));
    EXPECT_THAT(ErrorOfChunk("require 'hero'"), HasSubstr(kAuthentication));
    EXPECT_EQ(state->Run<bool>("return loaded == nil"), true);
    pages["syntax"] = ProtectedPage("return ?");
    EXPECT_THAT(ErrorOfChunk("require 'syntax'"), HasSubstr("syntax:1: unexpected symbol"));
}

TEST_F(ProtectedPages, ScriptsReachTheCipherAndTheHooks) {
    // The script sets the process's hooks.
    const ScopeExit cleared([] {
        HotUpdateHooks::ResourceTarget() = {};
        HotUpdateHooks::NeedsRotate() = {};
    });
    Check(R"(
        local R = host.Zu.Resources
        local C = R.ResourceCipher
        assert(C.Magic == 'ZURSC001' and C.HeaderSize == 28 and #R.ResourceKey.Id == 4)
        local box = C.Protect('abc')
        assert(#box == 76 and C.IsProtected(box) and C.Unprotect(box) == 'abc')
        assert(C.DecodeLua(C.EncodeLua('return 1')) == 'return 1')
        local function reachable(read) local ok, found = pcall(read) return ok and found ~= nil end
        assert(not reachable(function() return R.ResourceKey.Get end) and not reachable(function() return C.Derive end))
        -- Scripts load no native code.
        assert(not reachable(function() return R.ProtectedCode.LoadAssembly end))
        assert(reachable(function() return R.ProtectedCode.Packaged end))
        local ok, message = pcall(C.Protect, nil)
        assert(not ok and message:find('plain', 1, true), message)
        assert(R.HotUpdateHooks.SelectResourceTarget(5) == 5 and not R.HotUpdateHooks.ForceResourceRotate(5))
        R.HotUpdateHooks.ResourceTarget = function(current) return current + 1 end
        R.HotUpdateHooks.NeedsRotate = function(target) return target > 9 end
        assert(R.HotUpdateHooks.PackResourceTarget(0x0102, 3) == '\x03\x01\0\0\0\0\0\0\3\0\0\0\0\0\0\0')
        assert(R.HotUpdateHooks.ForceResourceRotate(10) and not R.HotUpdateHooks.ForceResourceRotate(9))
    )");
}

}  // namespace
}  // namespace keln
