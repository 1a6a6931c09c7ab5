/*
 * Compares the platform's HMAC and AES decryption with the same work done by calling OpenSSL
 * directly. Both sides get 8 MiB of noise, encrypted before the timing starts, so the gap between
 * their rates is what the platform's functions add.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "bench/support/allocation_report.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/digest.h"
#include "tests/support/sample_bytes.h"

namespace platform {
namespace {

struct Sealed {
    Bytes key = support::NoiseBytes(Aes256Cbc::kKeySize);
    Bytes iv = support::NoiseBytes(Aes256Cbc::kBlockSize);
    // Members are initialised in the order of declaration, and this one reads the key and the iv,
    // so it has to come after them.
    Bytes cipher = Aes256Cbc::Encrypt(key, iv, support::NoiseBytes(8 << 20));
};

void AuthenticateAndDecrypt(benchmark::State& state) {
    const Sealed sealed;
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(HmacSha256(sealed.key, {sealed.cipher}));
        benchmark::DoNotOptimize(Aes256Cbc::Decrypt(sealed.key, sealed.iv, sealed.cipher));
    }
    // The ciphertext counts once, although an iteration passes over it twice.
    state.SetBytesProcessed(state.iterations() * sealed.cipher.size());
}
BENCHMARK(AuthenticateAndDecrypt)->Unit(benchmark::kMillisecond);

void AuthenticateAndDecryptBaseline(benchmark::State& state) {
    const auto [key, iv, cipher] = Sealed();
    for (auto _ : state) {
        Sha256Digest tag;
        HMAC(EVP_sha256(), key.data(), key.size(), cipher.data(), cipher.size(), tag.data(), nullptr);
        // A decrypting update may need room for one block more than its input. The buffer is left
        // uninitialised because zeroing 8 MiB would add to the time.
        const auto plain = std::make_unique_for_overwrite<uint8_t[]>(cipher.size() + Aes256Cbc::kBlockSize);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int written = 0;
        EVP_DecryptInit_ex2(context, EVP_aes_256_cbc(), key.data(), iv.data(), nullptr);
        EVP_DecryptUpdate(context, plain.get(), &written, cipher.data(), cipher.size());
        // The output position is computed from the update's count before the call stores its own
        // count in the same variable.
        EVP_DecryptFinal_ex(context, plain.get() + written, &written);
        EVP_CIPHER_CTX_free(context);
    }
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(AuthenticateAndDecryptBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform
