#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

// What the two HTTP clients share. `HttpStream` blocks a worker; `HttpRequest` is polled by the main thread.

namespace platform {

enum class HttpVerb { Get, Post, Head };

enum class HttpFailure {
    /// The address or a header cannot be sent, or a redirect leads where it may not.
    Refused,
    /// No connection, a certificate that was not accepted, or no proper reply.
    Connection,
    /// A status outside 200 to 299.
    Status,
    /// The body ended before its end.
    Cut,
    Timeout,
    Aborted,
};

/// The message names at most the host and port of an address, and quotes no header and nothing of a reply.
class HttpError : public Error {
public:
    HttpError(HttpFailure failure, const std::string& message) : Error(message), failure_(failure) {}

    HttpFailure failure() const { return failure_; }

private:
    HttpFailure failure_;
};

/// Decides on a server's certificate in place of the checks of its chain, dates and name.
class CertificateHook {
public:
    virtual ~CertificateHook() = default;
    /// Gets the server's own certificate in DER, before any byte of the request is sent. Runs on the thread of the
    /// transfer, which is never the main one for an `HttpRequest`. An exception refuses the certificate.
    virtual bool ValidateCertificate(ByteSpan certificate) = 0;
};

/// What to ask of a server. Its limits are measured on `Clock`.
struct HttpCall {
    /// http or https. A user and password in it are not sent.
    std::string url;
    HttpVerb verb = HttpVerb::Get;
    /// One with an empty value is not sent.
    std::map<std::string, std::string, LessIgnoreCase> headers = {};
    /// Sent with `Post` only.
    Bytes body = {};
    /// A redirect beyond these is itself the reply.
    int redirectLimit = 10;
    /// With one, only https is spoken.
    std::shared_ptr<CertificateHook> certificateHook = {};
    /// How long the head of a reply, and then each piece of its body, may take to come.
    double stallSeconds = 30;
    /// The `Clock::realTime` at which the call fails, however well it is going.
    std::optional<double> deadline = {};
};

/// Any thread.
namespace Http {

/// A PEM file of authorities to trust besides the system's, for calls that begin later; empty for none. Throws
/// `IoError` when there is no such file.
void SetExtraCaFile(std::string path);

/// Starts the HTTP library, which calls otherwise do on first use. A layer that starts threads that will make calls
/// does this first, on the main thread: the library's exit handler then runs after the handlers that end those threads.
void Start();

/// For good: aborts every call, later ones too, and waits for the threads of the polled requests. `Engine::Shutdown`
/// begins with it.
void Shutdown();

}  // namespace Http
}  // namespace platform
