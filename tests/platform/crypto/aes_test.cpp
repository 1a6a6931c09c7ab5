/*
 * Checks AES-256 in CBC mode against a published vector and against the openssl command, then
 * checks its refusals and its memory use. Padding is always added, so ciphertext is longer than
 * its plaintext even when that fills whole blocks. Wrong sizes and bad padding both surface as
 * CryptoError.
 */
#include "platform/crypto/aes.h"

#include <gtest/gtest.h>

#include "platform/crypto/byte_text.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"

namespace platform {
namespace {

using support::HexBytes;
using support::NoiseBytes;

class Aes : public testing::Test {
protected:
    // NIST SP 800-38A, F.2.5.
    const Bytes key = HexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = HexBytes("000102030405060708090a0b0c0d0e0f");
};

TEST_F(Aes, MatchesTheNistVector) {
    const Bytes plain = HexBytes(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes cipher = Aes256Cbc::Encrypt(key, iv, plain);
    // The 64 bytes of plaintext fill four blocks, so a fifth holds padding alone. The published
    // vector has no padding, which is why the comparison stops at 64.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(ToHex(ByteSpan(cipher).first(64)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    EXPECT_EQ(Aes256Cbc::Decrypt(key, iv, cipher), plain);
}

TEST_F(Aes, AgreesWithTheOpensslCommandAroundBlockAndPieceEdges) {
    // Sizes lie on and beside the 16-byte block and 16384 bytes, so a mistake in carrying state
    // from one piece to the next would show.
    for (const size_t size : {0, 1, 15, 16, 17, 16383, 16384, 16385, 100000}) {
        const Bytes plain = NoiseBytes(size);
        const std::string cipher =
            support::RunPeer({"openssl", "enc", "-aes-256-cbc", "-K", ToHex(key), "-iv", ToHex(iv)}, AsText(plain));
        EXPECT_TRUE(AsText(Aes256Cbc::Encrypt(key, iv, plain)) == cipher) << size;
        EXPECT_TRUE(Aes256Cbc::Decrypt(key, iv, AsBytes(cipher)) == plain) << size;
    }
}

TEST_F(Aes, RefusesWrongSizes) {
    const Bytes cipher = Aes256Cbc::Encrypt(key, iv, NoiseBytes(20));
    EXPECT_THROW(Aes256Cbc::Encrypt(NoiseBytes(16), iv, {}), CryptoError);
    EXPECT_THROW(Aes256Cbc::Decrypt(key, {}, cipher), CryptoError);
    EXPECT_THROW(Aes256Cbc::Decrypt(key, iv, {}), CryptoError);
    // 31 bytes is not a whole number of blocks.
    EXPECT_THROW(Aes256Cbc::Decrypt(key, iv, ByteSpan(cipher).first(31)), CryptoError);
    // Sixteen bytes of plaintext need 32 bytes of output.
    Bytes noRoomForPadding(16);
    EXPECT_THROW(Aes256Cbc::EncryptInto(key, iv, NoiseBytes(16), noRoomForPadding), CryptoError);
}

TEST_F(Aes, RefusesBadPadding) {
    // Without the block of real padding, the end of the plaintext is read as padding.
    for (const char* lastBlock :
         {"00000000000000000000000000000000", "11111111111111111111111111111111", "00000000000000000000000000020303"}) {
        // Encrypt appends its own padding block, and keeping 16 bytes cuts it off. The three
        // endings claim a padding length of 0, a length of 17 (more than a block), and a length of
        // 3 whose first byte is 02 instead of 03.
        const Bytes cipher = Aes256Cbc::Encrypt(key, iv, HexBytes(lastBlock));
        EXPECT_THROW(Aes256Cbc::Decrypt(key, iv, ByteSpan(cipher).first(16)), CryptoError) << lastBlock;
    }
}

TEST_F(Aes, DecryptsIntoOneBufferThatNeverMoves) {
    constexpr size_t kSize = 1 << 20;
    const Bytes cipher = Aes256Cbc::Encrypt(key, iv, Bytes(kSize));
    const support::AllocationCounter allocations;
    Aes256Cbc::Decrypt(key, iv, cipher);
    // The allowance covers one buffer of the plaintext's size plus small overhead. A buffer that
    // grew by reallocation would exceed it, and would leave old plaintext behind in the blocks it
    // gave up.
    EXPECT_LT(allocations.bytes(), kSize + 8192);
}

}  // namespace
}  // namespace platform
