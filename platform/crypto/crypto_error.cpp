#include "platform/crypto/crypto_error.h"

#include <openssl/err.h>

namespace platform::detail {

void CheckOpenSsl(bool succeeded, const char* message) {
    if (succeeded) return;
    ERR_clear_error();
    throw CryptoError(message);
}

}  // namespace platform::detail
