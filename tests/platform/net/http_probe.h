#pragma once

#include <gmock/gmock.h>

#include "platform/net/http_stream.h"
#include "tests/support/error_of.h"
#include "tests/support/loopback_server.h"

namespace platform::net_test {

using support::ErrorOf;
using support::LoopbackServer;
using support::ScriptedReply;
using support::TestCertificate;
using Fault = ScriptedReply::Fault;
using Framing = ScriptedReply::Framing;

/// Adds to `body`, which so keeps what came before a failure.
inline void ReadInto(std::string& body, HttpStream& stream) {
    uint8_t piece[4096];
    while (const size_t count = stream.Read(piece)) body += AsText({piece, count});
}

inline std::string BodyOf(HttpStream stream) {
    std::string body;
    ReadInto(body, stream);
    return body;
}

inline std::string Fetch(const HttpCall& call) { return BodyOf(HttpStream::Open(call)); }

template <class Function>
std::optional<HttpFailure> FailureOf(Function action) {
    try {
        action();
    } catch (const HttpError& error) {
        return error.failure();
    }
    return std::nullopt;
}

inline std::optional<HttpFailure> FailureOf(const HttpCall& call) {
    return FailureOf([&] { Fetch(call); });
}

}  // namespace platform::net_test
