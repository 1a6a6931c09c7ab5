#pragma once

#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/load_runner.h"
#include "platform/core/bytes.h"
#include "platform/json/json.h"
#include "platform/net/http.h"

// How requests become HTTP calls, and how reply bodies become text. Any thread.
namespace keln::ServerTools {

/// A GET of `url`. An https server's certificate is checked as usual.
HttpCall CreateRequest(std::string url);

/// The body of a post and its Content-Type. A `Json` form is its JSON text. A `WWW` form is "name=value" pairs
/// joined with "&", and the whole of that escaped as URI data, "=" and "&" included, as the servers expect.
struct FormBody {
    std::string contentType;
    std::string body;
};
FormBody EncodeForm(const Json& form, FormType type);

/// A body in the character set that `contentType` names, UTF-8 when it names none. An unknown set is logged as a
/// warning and read as UTF-8. What is malformed becomes U+FFFD.
std::string DecodeBody(ByteSpan body, std::string_view contentType);

}  // namespace keln::ServerTools
