/*
 * Compares SHA-256, MD5 and the HMAC functions with published test values. The cases are picked
 * for block handling, input given in pieces, and reuse of one hasher.
 */
#include "platform/crypto/digest.h"

#include <gtest/gtest.h>

#include "platform/crypto/byte_text.h"

namespace platform {
namespace {

TEST(Digest, Sha256MatchesFips180) {
    EXPECT_EQ(ToHex(Sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes is exactly 15625 blocks of 64, so the closing padding needs a block of its
    // own.
    EXPECT_EQ(ToHex(Sha256(Bytes(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Digest, Md5MatchesRfc1321WholeOrInPiecesFromOneHasher) {
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");

    Md5Hasher hasher;
    // Eighty bytes arrive ten at a time, and the seventh piece straddles the 64-byte block
    // boundary.
    for (int i = 0; i < 8; ++i) hasher.Update(AsBytes("1234567890"));
    EXPECT_EQ(ToHex(hasher.Finish()), "57edf4a22be3c955ac49da2e2107b67a");
    // Finish leaves the hasher ready for a new message: the next result is the digest of empty
    // input, with nothing carried over.
    hasher.Update({});
    EXPECT_EQ(ToHex(hasher.Finish()), "d41d8cd98f00b204e9800998ecf8427e");
    hasher.Update(AsBytes("abandoned"));
    // Without the reset, "abandoned" would be part of the next digest.
    hasher.Reset();
    hasher.Update(AsBytes("message digest"));
    EXPECT_EQ(ToHex(hasher.Finish()), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Digest, HmacSha256MatchesRfc4231) {
    // The message is a list of pieces, and an empty piece among them must not alter the result.
    EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), {AsBytes("what do ya "), {}, AsBytes("want for nothing?")})),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than the 64-byte block is first replaced by its hash.
    EXPECT_EQ(ToHex(HmacSha256(Bytes(131, 0xaa), {AsBytes("Test Using Larger Than Block-Size Key - Hash Key First")})),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Digest, HmacSha1MatchesRfc2202) {
    EXPECT_EQ(ToHex(HmacSha1(Bytes(20, 0x0b), {AsBytes("Hi There")})), "b617318655057264e28bc0b6fb378c8ef146be00");
}

TEST(Digest, HmacTakesAnEmptyKey) {
    EXPECT_EQ(ToHex(HmacSha256({}, {})), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
}  // namespace platform
