/*
 * Measures fetching a body from a loopback server, with or without TLS, and hashing it piece by
 * piece as it arrives. The large download has a baseline that hashes as many bytes from memory,
 * which shows how much of the time is MD5 and how much the transfer.
 */
#include <benchmark/benchmark.h>

#include "bench/support/allocation_report.h"
#include "platform/crypto/digest.h"
#include "platform/net/http_stream.h"
#include "tests/support/loopback_server.h"
#include "tests/support/sample_bytes.h"

namespace platform {
namespace {

constexpr int64_t kDownloadSize = 256 << 20;
/// What the download layer reads at a time.
constexpr size_t kPieceSize = 8192;

std::unique_ptr<support::LoopbackServer> StartServer(bool tls) {
    if (!tls) return std::make_unique<support::LoopbackServer>();
    // Made on the first TLS run and kept until the process ends, so the CA file named to Http
    // outlives the servers that use it.
    static const support::TestCertificate certificate;
    Http::SetExtraCaFile(certificate.file());
    return std::make_unique<support::LoopbackServer>(certificate);
}

void FetchAndHash(benchmark::State& state, const support::ScriptedReply& reply) {
    const auto server = StartServer(state.range(0));
    server->On("/", {reply});
    Bytes piece(kPieceSize);
    Md5Hasher hasher;
    const support::AllocationReport allocations(state);
    for (auto _ : state) {
        // Opening the stream is part of the measured time. A read of zero bytes ends the body, and
        // one hasher serves all iterations, so Finish has to leave it ready for a new message.
        HttpStream stream = HttpStream::Open({server->UrlOf("/")});
        while (const size_t count = stream.Read(piece)) hasher.Update({piece.data(), count});
        benchmark::DoNotOptimize(hasher.Finish());
    }
    state.SetBytesProcessed(state.iterations() * reply.body.size() * reply.repeat);
}

void HttpDownloadAndHash(benchmark::State& state) {
    // A body of 1 MiB sent 256 times makes 256 MiB without holding it all in memory.
    FetchAndHash(state, {.body = std::string(AsText(support::NoiseBytes(1 << 20))), .repeat = kDownloadSize >> 20});
}
BENCHMARK(HttpDownloadAndHash)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void HttpDownloadAndHashBaseline(benchmark::State& state) {
    const Bytes piece = support::NoiseBytes(kPieceSize);
    Md5Hasher hasher;
    for (auto _ : state) {
        // 32,768 updates with the same 8 KiB, which divide the download size exactly.
        for (int64_t done = 0; done < kDownloadSize; done += kPieceSize) hasher.Update(piece);
        benchmark::DoNotOptimize(hasher.Finish());
    }
    state.SetBytesProcessed(state.iterations() * kDownloadSize);
}
BENCHMARK(HttpDownloadAndHashBaseline)->UseRealTime()->Unit(benchmark::kMillisecond);

// The body is smaller than one piece, so this shows the cost of a request more than that of moving
// data.
void HttpSmallFile(benchmark::State& state) { FetchAndHash(state, {.body = std::string(1024, 'x')}); }
BENCHMARK(HttpSmallFile)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
