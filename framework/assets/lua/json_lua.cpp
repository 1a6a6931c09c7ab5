/*
 * Converts between JSON nodes and Lua tables by passing text through small Lua chunks. Each chunk
 * returns a function that wraps the script module "json"; C++ loads the chunk, takes that function
 * and calls it once. The state matters: a table is built in the state given, and encoded in the
 * state it belongs to.
 */
#include "framework/assets/lua/json_lua.h"

#include "framework/assets/lua/lua_manager.h"

namespace keln::JsonLua {

namespace {

// A missing "Logger", or one without `error`, must not turn a failed conversion into a second error.
constexpr std::string_view kReport = R"(
local function report(message)
    local ok, logger = pcall(require, 'Logger')
    if ok and type(logger) == 'table' and type(logger.error) == 'function' then logger.error(message) end
end
)";

}  // namespace

// The test is on the type, so a text such as `5`, which is valid JSON but no table, counts as a
// failure too.
const std::string code_to_lua = std::string(kReport) + R"(local function decode(str)
    local tb, position, message = require('json').decode(str)
    if type(tb) ~= 'table' then
        report(tostring(message or position or 'json decode fail'))
        return nil
    end
    return tb
end
return decode
)";

// When `encode` raises, `pcall` puts the error in `text`; when it returns no string, `message` is
// reported if there is one.
const std::string code_to_str = std::string(kReport) + R"(local function encode(tb)
    local ok, text, message = pcall(require('json').encode, tb)
    if not ok or type(text) ~= 'string' then
        report(tostring(ok and message or text or 'json encode fail'))
        return nil
    end
    return text
end
return encode
)";

LuaTable ToLua(const Json& o) { return ToLua(o, LuaManager::luaState()); }

LuaTable ToLua(const Json& o, const std::shared_ptr<LuaState>& state) {
    if (o.isMissing() || !state || !state->isOpen()) return {};
    const LuaFunction decode = state->Load(code_to_lua, "chunk").Call<LuaFunction>();
    return decode.Call<LuaTable>(o.ToString());
}

std::string ToJsonString(const LuaTable& tb) {
    if (!tb) return {};
    const std::shared_ptr<LuaState> state = tb.state();
    if (!state || !state->isOpen()) return {};
    const LuaFunction encode = state->Load(code_to_str, "chunk").Call<LuaFunction>();
    return encode.Call<std::string>(tb);
}

Json ToJson(const LuaTable& tb) {
    const std::string text = ToJsonString(tb);
    if (text.empty()) return {};
    Json json = Json::Parse(text);
    // A text such as `[1,2]` parses but is refused, so callers get either a missing node or an
    // object.
    if (!json.isObject()) throw FormatError("The table does not encode to a JSON object");
    return json;
}

}  // namespace keln::JsonLua
