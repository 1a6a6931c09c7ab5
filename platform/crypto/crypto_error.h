#pragma once

#include "platform/core/error.h"

namespace platform {

/// A key, a ciphertext or a protected resource that cannot be used, or a failure inside the cipher library.
class CryptoError : public Error {
public:
    using Error::Error;
};

namespace detail {

/// Throws `CryptoError(message)` unless an OpenSSL call succeeded. The thread's OpenSSL error queue is emptied first,
/// or its next TLS call would take the stale entry for a failure of its own.
void CheckOpenSsl(bool succeeded, const char* message);

}  // namespace detail
}  // namespace platform
