/*
 * Runs XLang's word calls against a served xlang module. The prefixes "one:" and "two:" show which
 * version answered, so a module kept from before the reload would be noticed.
 */
#include "framework/assets/lang/x_lang.h"
#include "tests/framework/assets/lua/lua_fixture.h"

namespace keln {
namespace {

// The word module through the real Lua host: its look-up, its reload, and the interpreter that `CallLang` is given.
TEST_F(LuaHost, WordsFollowTheHostAcrossAReload) {
    Serve({{"xlang",
            "local m = {} function m.getWord(n) return 'one:' .. n end "
            "function m.get(k) return 'one:' .. k end function m.init(lang) m.lang = lang end return m"}});
    StartHost();
    EXPECT_EQ(XLang::GetWord(3), "one:3");
    EXPECT_EQ(XLang::GetString("k"), "one:k");

    Serve({{"xlang",
            "local m = {} function m.getWord(n) return 'two:' .. n end "
            "function m.get(k) return 'two:' .. k end function m.init(lang) m.lang = lang end return m"}});
    RunToEnd(LuaManager::Reload());
    EXPECT_EQ(XLang::GetWord(3), "two:3");

    // No words are parsed, just the language. CallLang then hands it to the module's init, which
    // stores it where the script can read it.
    XLang::Parse("vi", {});
    XLang::CallLang(*LuaManager::luaState());
    Check("assert(require('xlang').lang == 'vi')");
    EXPECT_EQ(XLang::GetString("k"), "two:k");
}

TEST_F(LuaHost, AMissingWordModuleIsReported) {
    Serve({});
    StartHost();
    EXPECT_EQ(support::ErrorOf([] { XLang::GetWord(1); }), "xlang.lua lost");
}

}  // namespace
}  // namespace keln
