/*
 * Tests random filling, constant-time comparison and the wiping of secrets. The wiping test is
 * built under AddressSanitizer alone: it hooks the allocator and searches each block for a known
 * phrase as it is freed.
 */
#include "platform/crypto/secret.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/crypto/aes.h"
#include "platform/crypto/deflate.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace platform {
namespace {

TEST(Secret, RandomFillsEveryByteAfresh) {
    // One set for each byte position, so a position that is never filled shows up as a single
    // repeated value. The odd length leaves a tail after whole words.
    std::set<uint8_t> seenAt[33];
    for (int round = 0; round < 16; ++round) {
        Bytes bytes(std::size(seenAt));
        FillSecureRandom(bytes);
        for (size_t at = 0; at < bytes.size(); ++at) seenAt[at].insert(bytes[at]);
    }
    // Sixteen random draws give four or fewer distinct values only with negligible chance.
    for (const auto& seen : seenAt) EXPECT_GT(seen.size(), 4u);
    FillSecureRandom({});
}

TEST(Secret, ComparisonSeesEveryByteAndTheLength) {
    EXPECT_TRUE(ConstantTimeEquals(AsBytes("tag"), AsBytes("tag")));
    EXPECT_TRUE(ConstantTimeEquals({}, {}));
    for (const char* other : {"Tag", "taG", "ta", "tags", ""}) {
        EXPECT_FALSE(ConstantTimeEquals(AsBytes("tag"), AsBytes(other))) << other;
    }
}

// Only the sanitizer's allocator shows a test each block as it is freed.
#ifdef __SANITIZE_ADDRESS__

constexpr std::string_view kPassword = "open sesame, please";
// A global, because the hook is a bare function pointer and can carry no state.
int freedCopies = 0;

void LookIntoFreedBlock(const volatile void* block) {
    const size_t size = __sanitizer_get_allocated_size(block);
    // The block is raw memory without a terminator, so it is searched by length.
    if (memmem(const_cast<const void*>(block), size, kPassword.data(), kPassword.size())) ++freedCopies;
}

TEST(Secret, InflatingAndFailedDecryptionLeaveNoCopyInFreedMemory) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += kPassword;
    const Bytes stream = Deflate(AsBytes(text));
    const Bytes key(Aes256Cbc::kKeySize), iv(Aes256Cbc::kBlockSize);
    const Bytes cipher = Aes256Cbc::Encrypt(key, iv, AsBytes(text));
    // Installed after the inputs are built, since growing text frees blocks that hold the phrase.
    ASSERT_TRUE(__sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) {}, LookIntoFreedBlock));

    EXPECT_EQ(InflateSecret(stream, SIZE_MAX).size(), text.size());
    // Half the size makes inflating fail midway, so the partial output has to be wiped too.
    EXPECT_THROW(InflateSecret(stream, text.size() / 2), FormatError);
    // 32768 is a whole number of blocks, so the size check passes. The failure comes from the
    // padding at the very end, when the plaintext has already been produced.
    EXPECT_THROW(Aes256Cbc::Decrypt(key, iv, ByteSpan(cipher).first(32768)), CryptoError);
    EXPECT_EQ(freedCopies, 0);

    // Runs after the zero check because the counter only rises.
    Inflate(stream, SIZE_MAX);
    EXPECT_GT(freedCopies, 0) << "the plain form shows that copies would be seen";
}

#endif

}  // namespace
}  // namespace platform
