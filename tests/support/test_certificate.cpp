/*
 * Makes certificates by running openssl on files in its own folder; the key must be there before
 * Sign, which reads it.
 */
#include "tests/support/test_certificate.h"

#include "tests/support/peer.h"

namespace support {

TestCertificate::TestCertificate(const std::string& names) {
    RunPeer({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", keyFile()});
    Sign(names);
}

TestCertificate::TestCertificate(const TestCertificate& keyOwner, const std::string& names) {
    // A copy, so this certificate still has its key after keyOwner and its folder are gone.
    folder_.Write("key.pem", keyOwner.folder_.Read("key.pem"));
    Sign(names);
}

void TestCertificate::Sign(const std::string& names) const {
    RunPeer({"openssl", "req", "-x509", "-key", keyFile(), "-days", "2", "-subj", "/CN=Loopback", "-addext",
             "subjectAltName=" + names, "-out", file()});
}

std::string TestCertificate::sha256() const {
    const std::string der = RunPeer({"openssl", "x509", "-in", file(), "-outform", "DER"});
    // With -r the digest comes first, before the file's name; SHA-256 takes 32 bytes, hence 64 hex
    // digits.
    return RunPeer({"openssl", "dgst", "-sha256", "-r"}, der).substr(0, 64);
}

}  // namespace support
