/*
 * Builds requests from script arguments, gives them to the catalogue's loader, and turns a
 * finished request into a call of the script's callback. Both Send overloads end in SendJson,
 * which builds the reply table in a chosen Lua state, while SendForm passes the reply on as text.
 */
#include "framework/assets/lua/lua_http.h"

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/lua/json_lua.h"
#include "framework/assets/lua/lua_manager.h"

namespace keln::LuaHttp {
namespace {

int32_t Ok(const Request& request) { return request.error ? 0 : 1; }

/// The reply as a table in `state`; null for no state or no JSON.
LuaTable TableOf(const Req_Json& request, const std::shared_ptr<LuaState>& state) {
    if (request.error || request.asset.isMissing()) return {};
    return JsonLua::ToLua(request.asset, state);
}

// `replyState` is weak, so a request under way does not keep a replaced state alive. When the
// state is gone, `lock` gives null and so does TableOf.
std::shared_ptr<Req_Json> SendJson(std::shared_ptr<Req_Json> request, std::weak_ptr<LuaState> replyState,
                                   LuaFunction call) {
    return AssetDB::loader().Load<Json, Req_Json>(
        std::move(request),
        [replyState = std::move(replyState), call = std::move(call)](std::shared_ptr<Req_Json> done) {
            // The scripts may have been reloaded since the request left.
            if (!call) return;
            call.Call(Ok(*done), TableOf(*done, replyState.lock()));
        },
        true);
}

}  // namespace

std::shared_ptr<Req_Json> Send(std::string url, const LuaFunction& call) {
    auto request = std::make_shared<Req_Json>();
    request->url = std::move(url);
    request->method = HttpMethod::Get;
    // Without a form to name a state, the reply goes to the state that is the host's now, not at
    // the time of the reply.
    return SendJson(std::move(request), LuaManager::luaState(), call);
}

std::shared_ptr<Req_Json> Send(std::string url, const LuaTable& form, const LuaFunction& call) {
    if (!form) throw ArgumentError("LuaHttp.Send needs a table for its form");
    auto request = std::make_shared<Req_Json>();
    request->url = std::move(url);
    request->method = HttpMethod::Post;
    request->formType = FormType::Json;
    // A table that encodes to a JSON array throws here, before the request is handed over.
    request->form = JsonLua::ToJson(form);
    return SendJson(std::move(request), form.state(), call);
}

std::shared_ptr<Req_String> SendForm(std::string url, const LuaTable& form, const LuaFunction& call) {
    auto request = std::make_shared<Req_String>();
    request->url = std::move(url);
    request->method = HttpMethod::Post;
    request->formType = FormType::WWW;
    if (form) request->form = JsonLua::ToJson(form);
    return AssetDB::loader().Load<std::string, Req_String>(
        std::move(request),
        [call](std::shared_ptr<Req_String> done) {
            // Tested when the reply arrives, because the function's state may have closed in the
            // meantime.
            if (!call) return;
            call.Call(Ok(*done), done->asset);
        },
        true);
}

}  // namespace keln::LuaHttp
