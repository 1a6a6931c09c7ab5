/*
 * Compares Unprotect on an 8 MiB container with the same cryptographic steps called directly in
 * OpenSSL. Both benchmarks read one shared container and report bytes of container per second, so
 * the gap between them is the cost of the wrapper, key derivation included if Unprotect does it.
 */
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

#include "bench/support/allocation_report.h"
#include "build_settings.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/crypto/digest.h"
#include "tests/support/sample_bytes.h"

namespace keln {
namespace {

using namespace ResourceCipher;

const Bytes& EightMebibyteContainer() {
    // Built on the first call and kept for the process, so protecting 8,388,608 bytes of noise is
    // paid for once, before either timed loop.
    static const Bytes container = Protect(support::NoiseBytes(8 << 20));
    return container;
}

void UnprotectContainer(benchmark::State& state) {
    const Bytes& container = EightMebibyteContainer();
    const support::AllocationReport allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Unprotect(container));
    state.SetBytesProcessed(state.iterations() * container.size());
}
BENCHMARK(UnprotectContainer)->Unit(benchmark::kMillisecond);

/// The same work in OpenSSL alone: the sub-keys ready, one HMAC, one decryption into a fresh buffer.
void UnprotectBaseline(benchmark::State& state) {
    const Bytes& container = EightMebibyteContainer();
    const SecretKey encryption = Derive(settings::kResourceEncryptionLabel);
    const SecretKey authentication = Derive(settings::kResourceAuthenticationLabel);
    // The container is a header, then the ciphertext, then the tag.
    const size_t cipherSize = container.size() - HeaderSize - kTagSize;
    for (auto _ : state) {
        Sha256Digest tag;
        // The tag covers the header as well as the ciphertext, that is everything but itself.
        HMAC(EVP_sha256(), authentication.bytes().data(), authentication.kSize, container.data(),
             container.size() - kTagSize, tag.data(), nullptr);
        benchmark::DoNotOptimize(CRYPTO_memcmp(tag.data(), container.data() + container.size() - kTagSize, 32));
        // The spare 16 bytes are one AES block, which decryption may need beyond the input size.
        // Leaving the buffer uninitialised avoids clearing 8 MiB per iteration.
        const auto plain = std::make_unique_for_overwrite<uint8_t[]>(cipherSize + 16);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int written = 0;
        int last = 0;
        // The initialisation vector is read from offset 12, inside the header.
        EVP_DecryptInit_ex2(context, EVP_aes_256_cbc(), encryption.bytes().data(), container.data() + 12, nullptr);
        EVP_DecryptUpdate(context, plain.get(), &written, container.data() + HeaderSize, static_cast<int>(cipherSize));
        EVP_DecryptFinal_ex(context, plain.get() + written, &last);
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(plain.get());
    }
    state.SetBytesProcessed(state.iterations() * container.size());
}
BENCHMARK(UnprotectBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keln
