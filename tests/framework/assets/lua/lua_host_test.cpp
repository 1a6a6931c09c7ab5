/*
 * Follows the Lua host through its life: look-ups before Init, LoadFile reading the page index,
 * Start running the entry modules, and Reload replacing the state. Serve supplies an index whose
 * pages the host's require reads on demand, and whatever it has loaded stays in package.loaded
 * until it is cleared or the state is replaced. Most tests share one process-wide state, which the
 * fixture renews after each of them. References taken from a state die with it, and the tests near
 * the end check that callbacks, tickers and bridges die too.
 */
#include <fmt/format.h>

#include "framework/assets/lua/json_lua.h"
#include "framework/assets/lua/lua_ticker.h"
#include "framework/assets/startup/break_step.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "tests/framework/assets/lua/lua_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using support::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Only a path that ends in ".lua" is shortened, to the part after the last slash and without the
// ending. A dotted module name such as "ui.login" is already a key and stays whole.
TEST(LuaKeys, PathsEndingInLuaGiveTheirBareNameAndOthersPass) {
    const std::pair<const char*, const char*> cases[] = {
        {"ui/login/LoginPanel.lua", "LoginPanel"}, {"ui.login", "ui.login"}, {"", ""}, {"Main", "Main"}};
    for (const auto& [path, key] : cases) EXPECT_EQ(LuaManager::GetLuaKey(path), key) << path;
}

TEST_F(LuaHost, LookUpsBeforeInitTouchNoLua) {
    // Before the first start of the host's state, which lives for the process.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // None of these calls may create a state as a side effect; they answer with false, zero or
        // an empty function.
        EXPECT_EQ(LuaManager::luaState(), nullptr);
        LuaTable table;
        EXPECT_FALSE(LuaManager::TryGet("Main", table));
        EXPECT_EQ(LuaManager::Require<int64_t>("Main"), 0);
        EXPECT_FALSE(LuaManager::GetFunction("Main"));
        LuaManager::Init();
        // With a state, an empty module name gives null rather than an error.
        EXPECT_TRUE(LuaManager::RequireValue("").isNull());
    });
}

TEST_F(LuaHost, RequireRunsAProtectedScrambledPageWithANonAsciiName) {
    // One page is a protected container and the other plain source, and both load by the same
    // path. Inside a page "..." is the module name that require passes, so the plain one returns
    // "plain ui.plain".
    Serve(
        {{"nhân_vật", ProtectedPage("return { power = 6 * 7, name = ... }")}, {"ui.plain", "return 'plain ' .. ..."}});
    StartHost();
    EXPECT_TRUE(LuaManager::inited());
    Check("assert(require('nhân_vật').power == 42 and require('nhân_vật').name == 'nhân_vật')");
    Check("assert(require('ui.plain') == 'plain ui.plain')");
    LuaTable hero;
    ASSERT_TRUE(LuaManager::TryGet("nhân_vật", hero));
    EXPECT_EQ(hero.Get<int64_t>("power"), 42);
    int64_t power = 0;
    EXPECT_TRUE(LuaManager::TryGetValue("nhân_vật", "power", power));
    EXPECT_EQ(power, 42);
    // The module's value is a string, not a table, so it has no fields to look up.
    EXPECT_FALSE(LuaManager::TryGetValue("ui.plain", "power", power));
}

TEST_F(LuaHost, ModulesWithoutAPageFallThroughAndMissingOnesAreNullToTheHost) {
    Serve({{"hero", ProtectedPage("return 1")}});
    StartHost();
    Check("package.preload.other = function() return { from = 'preload' } end");
    EXPECT_EQ(LuaManager::GetTable("other").Get<std::string>("from"), "preload");
    EXPECT_FALSE(LuaManager::GetTable("absent"));
    // "hero" exists but returns the number 1. GetTable answers for a non-table as it does for an
    // absent module, with an empty table.
    EXPECT_FALSE(LuaManager::GetTable("hero"));
    EXPECT_THAT(ErrorOf([] { LuaManager::luaState()->Run("require 'absent'"); }),
                HasSubstr("module 'absent' not found"));
    // RequireTable fails where GetTable gives an empty result. The message adds ".lua" to the name
    // as it was passed, not to the shortened key, hence the doubled ending.
    EXPECT_EQ(ErrorOf([] { LuaManager::RequireTable("ui/absent.lua"); }), "ui/absent.lua.lua lost");
}

TEST_F(LuaHost, WithoutAPageIndexEveryRequireGoesToTheOtherLoaders) {
    // Init alone makes a state without reading an index, so there are no pages to search.
    LuaManager::Init();
    Check("package.preload.hero = function() return 'preloaded' end; assert(require('hero') == 'preloaded')");
}

// Changes one bit of the byte at the given position. The string is taken by value, so the caller's
// copy stays as it was.
std::string Flipped(std::string bytes, size_t at) {
    bytes[at] ^= 0x08;
    return bytes;
}

TEST_F(LuaHost, PagesThatCannotBeReadOrLoadedFailTheRequire) {
    // The index object is shared with the host, so the edits below take effect at the next require
    // without another LoadFile. A failed require stores no module, so the same name can be tried
    // again and again.
    const auto pages = Serve({{"broken", ProtectedPage("return ?")},
                              {"spoilt", Flipped(ProtectedPage("loaded = true"), 40)},
                              {"hero", ProtectedPage("return 1")}});
    StartHost();
    EXPECT_THAT(ErrorOf([] { LuaManager::GetTable("broken"); }),
                HasSubstr("error loading module broken from UnsafeReader broken:1: unexpected symbol"));

    // A copy of the good record, so that it can be put back after the edits.
    const FilePage hero = pages->pages[GUID::GetHashCode("hero")];
    // The stated full size no longer matches what the page unpacks to: one byte too many is
    // refused, and so is a negative size, both with errno -503.
    pages->pages[GUID::GetHashCode("hero")].fullsize = hero.fullsize + 1;
    EXPECT_EQ(ErrorOf([] { LuaManager::GetTable("hero"); }),
              fmt::format("lua/meta64.bytes -- read [hero] fail! file:{0}, page:fpage o:{1}, s:{2}, errno: -503",
                          pages->pack.file, hero.offset, hero.size));
    pages->pages[GUID::GetHashCode("hero")].fullsize = -1;
    EXPECT_THAT(ErrorOf([] { LuaManager::GetTable("hero"); }), HasSubstr("errno: -503"));

    // One flipped bit in the container: the tag no longer holds, and nothing runs.
    pages->pages[GUID::GetHashCode("hero")] = hero;
    EXPECT_THAT(ErrorOf([] { LuaManager::GetTable("spoilt"); }), HasSubstr("authentication failed"));
    // The page would have set this global, so nil proves that none of its code ran.
    Check("assert(loaded == nil)");

    // The record of "hero" is good again by now, so the absent pack file is the only reason for
    // this failure.
    pages->pack.file = folder.PathOf("gone.bytes");
    EXPECT_THAT(ErrorOf([] { LuaManager::GetTable("hero"); }),
                HasSubstr("lua/meta64.bytes -- read [hero] fail! file:" + folder.PathOf("gone.bytes")));
}

TEST_F(LuaHost, PackedPacksAreReadThroughThePackageReader) {
    const auto pages = Serve({{"hero", ProtectedPage("return 'packed'")}});
    // From here the pack is named by a root folder and a name relative to it instead of a full
    // path. "pack1" is the name Serve gives to the first pack of a test.
    pages->pack.packed = true;
    pages->pack.root = folder.path() + "/";
    pages->pack.file = "pack1";
    StartHost();
    EXPECT_EQ(LuaManager::Require<std::string>("hero"), "packed");
    pages->pack.file = "missing";
    // Without this, require would return the loaded module and never touch the pack with the wrong
    // name.
    Check("package.loaded.hero = nil");
    EXPECT_THAT(ErrorOf([] { LuaManager::GetTable("hero"); }), HasSubstr("ReadAssetBlock missing fail, errno: -511"));
}

TEST_F(LuaHost, LoadFileWaitsAFrameReadsTheIndexAndFailsWithoutOne) {
    LuaManager::Init();
    Routine lost = LuaManager::LoadFile();
    // The first step only waits a frame; the look-up of the index, and so the error, comes with
    // the second.
    EXPECT_TRUE(lost.Step());
    EXPECT_EQ(ErrorOf([&] { lost.Step(); }), "meta.b lost");
    EXPECT_FALSE(LuaManager::inited());

    // Step by step, each pause of the start-up gate holds until the next step is given.
    const auto pages = Serve({{"hero", ProtectedPage("return 7")}});
    BreakStep::policy() = EntryLogPolicy::StepByStep;
    BreakStep::Lock(this);
    support::LogCapture log;
    // Each pause returns control to the loop, which grants the next step. If nothing granted it,
    // Step would go on returning true and the loop would not end.
    Routine load = LuaManager::LoadFile();
    while (load.Step()) BreakStep::nextStep() = true;
    BreakStep::Unlock(this);
    // Besides being read, the index becomes the one that later requires use.
    EXPECT_TRUE(pages->read);
    EXPECT_EQ(LuaBufferCollection::s_meta(), pages);
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre("Pause: BeforeReadFile", "Pause: Before AssetLua.read",
                                                        "Pause: After AssetLua.read", "Pause: AfterReadFile"));
}

// The modules that Start needs, reduced to what can be observed: the globals "started", "quitting"
// and "ticks" record which functions ran.
const char* const kEntryModules[][2] = {
    {"xserver", "return {}"},
    {"Main", R"(
        local Main = {}
        function Main.main() started = (started or 0) + 1 end
        function Main.onLevelWasLoaded(level) return 'level ' .. level end
        function Main.onApplicationQuit() quitting = true end
        return Main)"},
    {"GameTicker", R"(
        local T = { time = 0, bias = 0 }
        function T.updateNow(now) T.time = now + 100; T.bias = 0.5; ticks = (ticks or 0) + 1 end
        return T)"},
};

// The entries passed in win over the defaults, because emplace leaves an existing key alone. A
// test can thus replace "Main" alone and keep the rest.
std::map<std::string, std::string> EntryModules(std::map<std::string, std::string> more = {}) {
    for (const auto& [name, source] : kEntryModules) more.emplace(name, ProtectedPage(source));
    return more;
}

struct CountingRunner final : ILuaRunner {
    void Enter() override { ++entered; }
    int entered = 0;
};

TEST_F(LuaHost, StartRunsTheEntryModulesEntersRunnersAndStartsTheTicker) {
    Serve(EntryModules());
    StartHost();
    const auto runner = std::make_shared<CountingRunner>();
    LuaManager::runners().push_back(runner);
    // Set before Start, which hands the mode to the "xserver" module; the check below finds it
    // there as the number 1.
    LuaManager::setServerMode(ServerMode::Server);
    RunToEnd(LuaManager::Start());
    Check("assert(started == 1 and require('xserver').mode == 1)");
    EXPECT_EQ(runner->entered, 1);
    // Start also keeps the level function of "Main" for the host to call.
    EXPECT_EQ(LuaManager::levelLoaded().Call<std::string>(3), "level 3");
    ASSERT_TRUE(LuaManager::ticker());
    // Dispose reaches the script's onApplicationQuit, which sets the global that is checked next.
    LuaManager::Dispose();
    Check("assert(quitting)");
}

TEST_F(LuaHost, StartFailsWithoutItsModulesOrWithTheErrorOfMain) {
    Serve({});
    StartHost();
    EXPECT_EQ(ErrorOf([] { RunToEnd(LuaManager::Start()); }), "xserver.lua lost");
    // Level 0 keeps Lua from putting a position in front of the text, so the message can be
    // compared whole. The error stops Start before it sets a ticker.
    Serve(EntryModules({{"Main", ProtectedPage("return { main = function() error('no hero', 0) end }")}}));
    RunToEnd(LuaManager::LoadFile());
    EXPECT_EQ(ErrorOf([] { RunToEnd(LuaManager::Start()); }), "no hero");
    EXPECT_FALSE(LuaManager::ticker());
    Serve(EntryModules({{"GameTicker", ProtectedPage("return {}")}}));
    // LoadFile changes the index but not the state, so the "Main" that raises the error is still
    // loaded. Clearing it makes Start read the new page and get as far as the ticker.
    Check("package.loaded.Main = nil");
    RunToEnd(LuaManager::LoadFile());
    EXPECT_EQ(ErrorOf([] { RunToEnd(LuaManager::Start()); }), "GameTicker.updateNow is not function");
}

TEST_F(LuaHost, ReloadRunsChangedCodeAndStaleReferencesFailCleanly) {
    Serve(EntryModules({{"hero", ProtectedPage("return { power = function() return 1 end }")}}));
    StartHost();
    RunToEnd(LuaManager::Start());
    // One reference of each kind is taken from the old state: a table, a function, a bridge and a
    // LuaScript. The reload must end the first three, while the script is expected to find its
    // function again.
    const LuaTable old = LuaManager::GetTable("hero");
    const LuaFunction power = old.GetFunction("power");
    LuaFunction bridged;
    LuaManager::GetBridge(old, "power", bridged);
    EXPECT_EQ(LuaManager::bridgeCount(), 1u);
    LuaScript script;
    script.lua = "scripts/hero.lua";
    script.funcName = "power";
    LuaTable tb;
    LuaFunction call;
    ASSERT_TRUE(script.TryGet(tb, call));
    EXPECT_EQ(call.Call<int64_t>(), 1);

    int pre = 0, post = 0;
    LuaManager::onPreReload() = [&] { ++pre; };
    // Adds 1 when the host is ready and 100 when it is not, so a total of 1 proves both a single
    // call and that it came after loading was done.
    LuaManager::onPostReload() = [&] { post += LuaManager::inited() ? 1 : 100; };
    // The new pages have to be served before Reload, which reads the index again.
    Serve(EntryModules({{"hero", ProtectedPage("return { power = function() return 2 end }")}}));
    RunToEnd(LuaManager::Reload());

    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);
    EXPECT_TRUE(LuaManager::inited());
    EXPECT_FALSE(LuaManager::ticker());
    EXPECT_EQ(LuaManager::bridgeCount(), 0u);
    EXPECT_EQ(LuaManager::GetTable("hero").GetFunction("power").Call<int64_t>(), 2);
    EXPECT_FALSE(old);
    EXPECT_FALSE(power);
    // Using a reference to the closed state throws an ordinary exception instead of reaching into
    // freed Lua memory.
    EXPECT_THROW(power.Call(), InvalidOperationError);
    EXPECT_THROW(old.Get<int64_t>("x"), InvalidOperationError);
    // The script object resolves again against the new state: the same call that gave 1 now gives
    // 2.
    ASSERT_TRUE(script.TryGet(tb, call));
    EXPECT_EQ(call.Call<int64_t>(), 2);
    // Reload loads the pages but does not run "Main"; that takes another Start.
    Check("assert(started == nil)");
}

TEST_F(LuaHost, ReloadLeavesNothingOfTheOldStateInTheGameTicker) {
    struct Counting final : ITicker {
        void Tick(double) override { ++ticks; }
        int ticks = 0;
    };
    const auto modules = EntryModules({{"hero", ProtectedPage("return {}")}});
    Serve(modules);
    StartHost();
    RunToEnd(LuaManager::Start());
    // A ticker from the C++ side that has no tie to Lua. It must survive the reload that removes
    // the scripted ones.
    const auto kept = std::make_shared<Counting>();
    TickerHeap& tickers = GameTicker::mainThreadTicker();
    TickerHeap& sceneLife = GameTicker::mainThreadSceneLife();
    tickers.Add(kept);
    // Counted after the C++ ticker was added, so each heap is expected to grow by exactly the one
    // scripted ticker and to shrink back to this size.
    const int32_t before = tickers.size(), sceneBefore = sceneLife.size();
    Check(R"(
        local G = host.keln.GameTicker
        G.mainThreadTicker:Add({ Tick = function() end })
        G.mainThreadSceneLife:Add({ Tick = function() end })
        G.logicCallback = function() end
        G.postCallback = function() end
    )");
    ASSERT_EQ(tickers.size(), before + 1);
    ASSERT_EQ(sceneLife.size(), sceneBefore + 1);
    Serve(modules);
    RunToEnd(LuaManager::Reload());

    EXPECT_EQ(tickers.size(), before);
    EXPECT_EQ(sceneLife.size(), sceneBefore);
    EXPECT_FALSE(GameTicker::logicCallback());
    EXPECT_FALSE(GameTicker::postCallback());
    // Running the heap shows that the C++ ticker still works, and would call a scripted one if it
    // had been left behind.
    tickers.Execute(1.0);
    EXPECT_EQ(kept->ticks, 1);
    // The heap belongs to the process, so the ticker is taken out before later tests run.
    tickers.Remove(kept);
}

TEST_F(LuaHost, CallsLogWhatIsLostAndCreateInstances) {
    Serve({{"Hero", ProtectedPage(R"(
        local Hero = { made = 0 }
        function Hero.new() Hero.made = Hero.made + 1; return { kind = 'made' } end
        function Hero.hit(amount) return amount * 2 end
        return Hero)")},
           {"Plain", ProtectedPage("return { kind = 'module' }")}});
    StartHost();
    const support::LogCapture log;
    // Calling a function that a module lacks logs an error and returns. The call into the absent
    // module after it adds no entry to the errors expected at the end.
    LuaManager::Call("Hero", "missing");
    LuaManager::Call("Absent", "missing");
    EXPECT_EQ(LuaManager::Call<int64_t>("Hero", "hit", 21), 42);

    LuaTable instance;
    EXPECT_TRUE(LuaManager::TryCreateInstance("Hero", instance, "new"));
    EXPECT_EQ(instance.Get<std::string>("kind"), "made");
    // "Plain" has no "new", so false is returned, but the out parameter still receives the
    // module's own table. False therefore does not mean that the instance is empty; an absent
    // module throws instead.
    EXPECT_FALSE(LuaManager::TryCreateInstance("Plain", instance, "new"));
    EXPECT_EQ(instance.Get<std::string>("kind"), "module");
    EXPECT_EQ(ErrorOf([&] { LuaManager::TryCreateInstance("Absent", instance, "new"); }), "Absent.lua lost");

    LuaScript script;
    script.lua = "ui/Hero.lua";
    script.funcName = "heal";
    LuaTable tb;
    LuaFunction call;
    // Asked twice on purpose: the list of errors below holds one entry for "heal", so a script
    // reports its lost function once and then fails silently.
    EXPECT_FALSE(script.TryGet(tb, call));
    EXPECT_FALSE(script.TryGet(tb, call));
    LuaScript absent;
    absent.lua = "ui/Absent.lua";
    absent.funcName = "heal";
    EXPECT_FALSE(absent.TryGet(tb, call));
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre(HasSubstr("Hero.missing lost"), HasSubstr("ui/Hero.lua.heal lost"),
                            HasSubstr("ui/Absent.lua lost")));
}

TEST_F(LuaHost, SettingTheSameTickerAgainNeitherDisposesNorRestartsIt) {
    Serve(EntryModules());
    StartHost();
    RunToEnd(LuaManager::Start());
    const std::shared_ptr<LuaTicker> ticker = LuaManager::ticker();
    // Taken as the mark of a running ticker: a restart would replace this function and a disposal
    // would clear it.
    const LuaFunction updator = ticker->_updator;
    LuaManager::setTicker(ticker);
    EXPECT_EQ(ticker->_updator, updator);
    EXPECT_TRUE(ticker->_updator);
    // Replacing the ticker with null disposes the old one. The local pointer keeps the object
    // alive so that its cleared function can be seen.
    LuaManager::setTicker(nullptr);
    EXPECT_FALSE(ticker->_updator);
}

TEST_F(LuaHost, JsonCrossesBothWaysThroughTheScriptModule) {
    LuaManager::Init();
    // The conversion is done by the "json" module, and its failures go to the "Logger" module that
    // this call also registers.
    AddJson();
    const LuaTable table = JsonLua::ToLua(Json::Parse(R"({"name":"Việt","level":3,"tags":["a","b"]})"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table.Get<std::string>("name"), "Việt");
    const Json back = JsonLua::ToJson(table);
    EXPECT_EQ(back["level"].AsInt32(), 3);
    // Indexes start at 0 on the Json side and at 1 in Lua, so [1] is the second tag.
    EXPECT_EQ(back["tags"][1].AsText(), "b");

    // Only a JSON object becomes a table; null and a bare string give an empty one.
    EXPECT_FALSE(JsonLua::ToLua(Json()));
    EXPECT_FALSE(JsonLua::ToLua(Json("not an object")));
    EXPECT_EQ(JsonLua::ToJsonString(LuaTable()), "");
    // The two directions back differ on failure: ToJson throws for a sequence, while ToJsonString
    // gives an empty string for a value that JSON cannot hold, here a function.
    EXPECT_THROW(JsonLua::ToJson(LuaManager::luaState()->Run<LuaTable>("return {1, 2}")), FormatError);
    EXPECT_EQ(JsonLua::ToJsonString(LuaManager::luaState()->Run<LuaTable>("return { f = print }")), "");
    // Counts over the whole test: two messages reached the script's Logger, so the other empty
    // results came without one.
    Check("assert(#logged == 2)");
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

TEST_F(LuaHost, ScriptsReachTheHost) {
    Serve({{"Hero", ProtectedPage("return { new = function() return { made = true } end, hit = function() end }")}});
    StartHost();
    // Needed by the ToJsonString line of the chunk, which goes through the "json" module.
    AddJson();
    // Out parameters of the C++ calls arrive in Lua as further return values: TryCreateInstance
    // gives the flag and then the instance, and script:TryGet gives the flag, the module table and
    // the function. The comparisons with "==" show that the script gets the same Lua objects back,
    // not copies.
    Check(R"(
        local L = host.keln.LuaManager
        assert(L.inited and L.GetLuaKey('ui/Hero.lua') == 'Hero' and L.Require('Hero').hit)
        local created, instance = L.TryCreateInstance('Hero', 'new')
        assert(created and instance.made)
        local has, value = L.TryGetValue('Hero', 'hit')
        assert(has and value == L.Require('Hero').hit)
        assert(not L.TryGetValue('Hero', ''))
        local script = host.keln.LuaScript()
        script.lua, script.funcName = 'Hero.lua', 'hit'
        local found, tb, call = script:TryGet()
        assert(found and tb == L.Require('Hero') and call == tb.hit)
        assert(host.keln.JsonLua.ToJsonString({ a = 1 }) == '{"a":1}')
        assert(host.keln.ServerMode.Server == 1)
    )");
}

}  // namespace
}  // namespace keln
