#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/routine.h"
#include "platform/json/json.h"

namespace keln {

/// The configuration-page lookup that answers "requestStart": the configured page addresses are tried in order, and
/// the first that gives a JSON object with "LoginServerURL" configures the client error log, the account service's
/// address and "configURL". Main thread only.
namespace ConfigPage {

/// Whether a page from `address`, or an address that a page names, may be taken: https, or plain http to this
/// machine's loopback, which no network can reach.
bool IsTrusted(std::string_view address);
/// The entries of a '|'-separated list, in order, with the empty ones dropped; not trimmed.
std::vector<std::string> Addresses(std::string_view list);
/// The last entry of the list with empty entries kept, trimmed: the empty text for a list that ends in '|'.
std::string LastEntry(std::string_view list);
/// The page the loader is to read when no page was accepted: `address`, or "" when it is not trusted, so that the
/// loader fails to read the page rather than read it off the network in plain text.
std::string Fallback(std::string address);
/// `address` with "t=" and `ticks` (100 ns units since 0001-01-01 UTC) appended as a query.
std::string Stamped(std::string_view address, int64_t ticks);

/// Whether a page's text is one to accept: a JSON object holding "LoginServerURL".
Json Accepted(std::string_view body);
/// Hands the accepted page's addresses on and stores `address` as the page that answered.
void Apply(const Json& page, std::string_view address);

/// Tries the addresses of `NativeManager::debugConfigHttp` one after another, with a time-out of 6 s each, sets
/// "configURL" on `form` and replies with it. The routine owns its form.
Routine LookUp(Json form);

}  // namespace ConfigPage
}  // namespace keln
