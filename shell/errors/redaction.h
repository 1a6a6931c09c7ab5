#pragma once

#include <string>
#include <string_view>

// What keeps player secrets out of error reports: a cut to a length, then redaction of lines that name a secret, of
// addresses that carry credentials, of the queries and fragments of addresses and of values given after a token's or
// key's name. Hand-written scanners, so that any thread may call them with any text on a small stack. Any thread.

namespace keln::Redaction {

/// Cuts `text` to its first `max` UTF-16 units, whole characters only, then redacts it as above. The result may be
/// longer than `max`. A negative `max` fails, and a failure gives "[redacted]": nothing throws.
std::string Clean(std::string_view text, int max);

}  // namespace keln::Redaction
