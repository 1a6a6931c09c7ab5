#pragma once

#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/script/lua_state.h"

namespace keln {

/// HTTP for scripts, through the catalogue's download queue, started at once. The callback hears (ok, result): ok is
/// 1 when the request completed and 0 when it failed; result is a table (null when no JSON arrived) or the reply's
/// text. A null callback, or one whose state has closed since, is not called. Main thread only.
namespace LuaHttp {

/// GETs a JSON document.
std::shared_ptr<Req_Json> Send(std::string url, const LuaFunction& call);
/// POSTs the table as a JSON body; the reply becomes a table in the form's own state. A missing table throws, and
/// nothing is sent.
std::shared_ptr<Req_Json> Send(std::string url, const LuaTable& form, const LuaFunction& call);
/// POSTs the table's keys and values as form fields, none for a missing table; the reply is text.
std::shared_ptr<Req_String> SendForm(std::string url, const LuaTable& form, const LuaFunction& call);

}  // namespace LuaHttp
}  // namespace keln
