#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "bench/support/allocation_report.h"
#include "framework/foundation/runtime/file_hash.h"
#include "platform/core/atomic_file.h"
#include "platform/crypto/digest.h"
#include "shell/cache/bundle_integrity.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 32;
constexpr size_t kFileSize = 2 << 20;
constexpr size_t kBlockSize = 1 << 20;

/// A cache of intact hash-named files, 64 MiB in all, in two folders, and the same bytes in memory.
struct Cache {
    support::TempFolder folder;
    std::vector<uint8_t> bytes;

    Cache() : bytes(kFiles * kFileSize) {
        std::mt19937 random(7);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        for (int i = 0; i < kFiles; ++i) {
            const platform::ByteSpan content(bytes.data() + i * kFileSize, kFileSize);
            const std::string digits = FileHash::ComputeMD5(content);
            platform::WriteFileAtomically(folder.PathOf(fmt::format("{}/file{}.bundle.{}", i % 2, i, digits)), content);
        }
    }

    static Cache& Shared() {
        static Cache cache;
        return cache;
    }
};

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileSize);
}

/// The baseline: MD5 of the same bytes, already in memory, in the scan's blocks.
void HashBytesInMemory(benchmark::State& state) {
    const Cache& cache = Cache::Shared();
    platform::Md5Hasher hasher;
    for (auto _ : state) {
        for (size_t at = 0; at < cache.bytes.size(); at += kBlockSize)
            hasher.Update(platform::ByteSpan(cache.bytes.data() + at, kBlockSize));
        benchmark::DoNotOptimize(hasher.Finish());
    }
    SetBytes(state);
}
BENCHMARK(HashBytesInMemory)->Unit(benchmark::kMillisecond);

/// Counts the opens of cached files, as the system sees them.
class OpenWatch {
public:
    explicit OpenWatch(const Cache& cache) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const char* sub : {"0", "1"}) inotify_add_watch(watch_, cache.folder.PathOf(sub).c_str(), IN_OPEN);
    }
    ~OpenWatch() { close(watch_); }

    /// Per iteration.
    void Report(benchmark::State& state) const {
        int64_t opened = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t count; (count = read(watch_, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + count;) {
                // An event without a name is the folder's own, opened to be listed.
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) ++opened;
                at += sizeof(inotify_event) + event->len;
            }
        }
        state.counters["opened"] = benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
    }

private:
    int watch_;
};

/// A first run: every file is read and hashed.
void ScanWithoutList(benchmark::State& state) {
    Cache& cache = Cache::Shared();
    const OpenWatch watch(cache);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            state.PauseTiming();
            fs::remove(cache.folder.PathOf(".verified"));
            state.ResumeTiming();
            BundleIntegrity::Scan(cache.folder.path());
        }
    }
    SetBytes(state);
    watch.Report(state);
}
BENCHMARK(ScanWithoutList)->Unit(benchmark::kMillisecond);

/// A later run over the same files.
void ScanWithList(benchmark::State& state) {
    Cache& cache = Cache::Shared();
    BundleIntegrity::Scan(cache.folder.path());
    const OpenWatch watch(cache);
    {
        const support::AllocationReport report(state);
        for (auto _ : state) BundleIntegrity::Scan(cache.folder.path());
    }
    watch.Report(state);
}
BENCHMARK(ScanWithList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keln
