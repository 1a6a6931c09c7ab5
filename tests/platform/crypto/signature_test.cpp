/*
 * Exchanges Ed25519 keys and signatures with the openssl command through files in a temporary
 * folder. Each side signs the same message and the other verifies it, so an error shared by our
 * own Sign and Verify cannot hide. A signature that does not match gives false, while a key that
 * cannot be used raises CryptoError.
 */
#include "platform/crypto/signature.h"

#include <gtest/gtest.h>

#include "platform/crypto/crypto_error.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// Judged against the openssl command: its keys, its signatures, and its verdict on ours.
TEST(Ed25519, SignaturesAgreeWithOpenssl) {
    const support::TempFolder folder;
    const std::string privateKey = folder.PathOf("key.pem"), publicKey = folder.PathOf("key.pub.pem");
    support::RunPeer({"openssl", "genpkey", "-algorithm", "ed25519", "-out", privateKey});
    support::RunPeer({"openssl", "pkey", "-in", privateKey, "-pubout", "-out", publicKey});
    const std::string message = "version 2.0.0 and its code modules";
    const std::string messageFile = folder.Write("message", message);
    const std::string privatePem = folder.Read("key.pem"), publicPem = folder.Read("key.pub.pem");
    // The derived public key must match openssl's PEM text exactly, line breaks included.
    EXPECT_EQ(Ed25519::PublicKeyOf(privatePem), publicPem);

    const Bytes ours = Ed25519::Sign(privatePem, AsBytes(message));
    ASSERT_EQ(ours.size(), Ed25519::kSignatureSize);
    folder.Write("ours.sig", AsText(ours));
    // The verdict is read from the command's output. The -rawin option passes the message itself
    // instead of a digest of it.
    EXPECT_NE(support::RunPeer({"openssl", "pkeyutl", "-verify", "-pubin", "-inkey", publicKey, "-rawin", "-in",
                                messageFile, "-sigfile", folder.PathOf("ours.sig")})
                  .find("Verified Successfully"),
              std::string::npos);

    // The signature comes back as raw bytes on standard output, held in a string that may contain
    // zeros.
    const std::string theirs =
        support::RunPeer({"openssl", "pkeyutl", "-sign", "-inkey", privateKey, "-rawin", "-in", messageFile});
    EXPECT_TRUE(Ed25519::Verify(publicPem, AsBytes(message), AsBytes(theirs)));

    // A changed message, a changed or cut signature, and another key are refused.
    std::string changed = message;
    // Flips the lowest bit of the last letter, turning "modules" into "moduler".
    changed.back() ^= 1;
    Bytes flipped = ours;
    flipped[10] ^= 0x20;
    EXPECT_FALSE(Ed25519::Verify(publicPem, AsBytes(changed), ours));
    EXPECT_FALSE(Ed25519::Verify(publicPem, AsBytes(message), flipped));
    // One byte short of the 64 a signature has. A wrong length is an answer of false, not an
    // error, and so is the empty signature below.
    EXPECT_FALSE(Ed25519::Verify(publicPem, AsBytes(message), ByteSpan(ours).first(63)));
    EXPECT_FALSE(Ed25519::Verify(publicPem, AsBytes(message), {}));
    support::RunPeer({"openssl", "genpkey", "-algorithm", "ed25519", "-out", folder.PathOf("other.pem")});
    // Message and signature are intact here, so the key alone causes the refusal.
    EXPECT_FALSE(Ed25519::Verify(Ed25519::PublicKeyOf(folder.Read("other.pem")), AsBytes(message), ours));
}

TEST(Ed25519, WhatIsNoEd25519KeyIsAnError) {
    const support::TempFolder folder;
    support::RunPeer({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                      folder.PathOf("ec.pem")});
    // Empty text, text that is not PEM, and a well-formed private key of another algorithm, which
    // parses but must still be refused.
    for (const std::string& text : {std::string(), std::string("not a key"), folder.Read("ec.pem")}) {
        EXPECT_THROW(Ed25519::Sign(text, {}), CryptoError);
        // The signature has the right length of 64, so a size check cannot return false before the
        // key is looked at.
        EXPECT_THROW(Ed25519::Verify(text, {}, Bytes(64)), CryptoError);
    }
}

}  // namespace
}  // namespace platform
