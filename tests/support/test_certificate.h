#pragma once

#include <string>

#include "tests/support/temp_folder.h"

namespace support {

/// A self-signed server certificate and its key, made on the spot. To trust it, give `file` to `Http::SetExtraCaFile`.
class TestCertificate {
public:
    static constexpr char kLoopbackNames[] = "IP:127.0.0.1,DNS:localhost,DNS:*.store.localhost";

    explicit TestCertificate(const std::string& names = kLoopbackNames);
    /// Another certificate for the same key.
    TestCertificate(const TestCertificate& keyOwner, const std::string& names);

    /// Both in PEM.
    std::string file() const { return folder_.PathOf("certificate.pem"); }
    std::string keyFile() const { return folder_.PathOf("key.pem"); }
    /// Of the whole certificate in DER, as lower-case hex digits.
    std::string sha256() const;

private:
    void Sign(const std::string& names) const;

    TempFolder folder_;
};

}  // namespace support
