/*
 * Times a complete 256 MiB download over loopback and, as a lower bound on hashing, MD5 over the
 * same amount of memory. The server repeats one 1 MiB body, so the large file never has to exist
 * in memory. Each download goes through a Req_File carrying the expected hash and size, and the
 * main thread polls its loader until it is done.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/net/file_loader.h"
#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/crypto/digest.h"
#include "tests/support/driven_frames.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

// 256 pieces of 1 MiB come to 268,435,456 bytes.
constexpr int64_t kPiece = 1 << 20;
constexpr int64_t kPieces = 256;
const std::string kBody(kPiece, 'z');

// Feeding the piece 256 times gives the same digest as hashing the joined file, with just one
// piece in memory.
HashCode DigestOfBody() {
    Md5Hasher digest;
    for (int64_t piece = 0; piece < kPieces; ++piece) digest.Update(AsBytes(kBody));
    return HashCode::FromBytes(digest.Finish());
}

// Linux gives ru_maxrss in KiB, hence the division. It is a high-water mark that never falls, so a
// run that stays under an earlier peak shows a growth of 0.
double MaxResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// The baseline: MD5 of the same 256 MiB in memory, in the loader's 8 KiB pieces.
void HashBareMd5(benchmark::State& state) {
    std::vector<uint8_t> buffer(RemoteBufferPool::kBufferSize, 'z');
    for (auto _ : state) {
        Md5Hasher digest;
        for (int64_t done = 0; done < kPiece * kPieces; done += std::ssize(buffer)) digest.Update(buffer);
        benchmark::DoNotOptimize(digest.Finish());
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
}
BENCHMARK(HashBareMd5)->Unit(benchmark::kMillisecond);

/// A 256 MiB file from a loopback server into a folder on `root`: streamed, hashed, written to a temporary, synced
/// and renamed. "rss_growth" is how far the process's peak of resident memory rose in the run.
void DownloadFile(benchmark::State& state, const char* root) {
    support::StartDrivenPlatform();
    ThreadSystem::Setup();
    support::LoopbackServer server;
    server.On("/big", {{.body = kBody, .repeat = kPieces}});
    const HashCode hash = DigestOfBody();
    const std::string folder = std::string(root) + "/keln-download-bench";
    // Read after the server and the digest are set up, so their memory is not counted as growth.
    const double residentBefore = MaxResidentMiB();
    for (auto _ : state) {
        const auto request = std::make_shared<Req_File>(folder + "/big.bytes", hash);
        request->url = server.UrlOf("/big");
        request->fileSize = kPiece * kPieces;
        const auto loader = std::dynamic_pointer_cast<FileLoader>(request->DirectLoader());
        loader->Load();
        while (!loader->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (loader->errorNumber() != 0) state.SkipWithError(loader->errmsg().c_str());
        // Deleting the folder is kept off the clock, and it makes the next iteration start without
        // the file.
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kPiece * kPieces);
    state.counters["rss_growth_MiB"] = MaxResidentMiB() - residentBefore;
}
// Wall time is used because the main thread mostly sleeps, so its CPU time would say little about
// the transfer.
BENCHMARK_CAPTURE(DownloadFile, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DownloadFile, disk, "/tmp")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace keln
