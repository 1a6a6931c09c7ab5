#include "shell/cache/bundle_integrity.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <unordered_set>
#include <vector>

#include "framework/foundation/runtime/file_hash.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/log.h"
#include "platform/core/thread.h"
#include "platform/crypto/digest.h"
#include "platform/device/device.h"

namespace keln::BundleIntegrity {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kListName = ".verified";
constexpr size_t kDigestDigits = 32;
constexpr size_t kBlockSize = 1 << 20;
/// Ticks count 100 ns from 0001-01-01; the system's times count from 1970.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kNanosecondsPerTick = 100;
constexpr int64_t kTicksPerSecond = 10'000'000;

std::atomic<int>& StartedFlag() {
    static std::atomic<int> flag = 0;
    return flag;
}

platform::Thread& ScanThread() {
    static platform::Thread thread;
    return thread;
}

bool IsHashNamed(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && IsHex32(name, static_cast<int>(dot + 1));
}

int64_t ModifiedTicks(const struct stat& facts) {
    return kUnixEpochTicks + static_cast<int64_t>(facts.st_mtim.tv_sec) * kTicksPerSecond +
           facts.st_mtim.tv_nsec / kNanosecondsPerTick;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

/// One pass over one cache folder. It stops early, without deleting anything more, when `stop` is requested.
class CacheScan {
public:
    CacheScan(std::string root, std::stop_token stop) : root_(std::move(root)), stop_(std::move(stop)) {
        while (root_.size() > 1 && root_.ends_with('/')) root_.pop_back();
    }

    void Run() {
        struct stat facts;
        if (lstat(root_.c_str(), &facts) != 0) return;
        // A planted link would have the scan delete and list files wherever it points.
        if (S_ISLNK(facts.st_mode)) {
            platform::Log::Warning("BundleIntegrity: the cache folder is a link, and is not scanned");
            return;
        }
        if (!S_ISDIR(facts.st_mode)) return;
        try {
            ReadList();
            const bool finished = Walk();
            hasher_.reset();
            WriteList(finished);
            if (finished && removed_ > 0)
                platform::Log::Warning(
                    fmt::format("BundleIntegrity: {} corrupted cache file(s) removed, {} hashed", removed_, hashed_));
        } catch (const std::exception& failure) {
            platform::Log::Warning(fmt::format("BundleIntegrity: {}", failure.what()));
        }
    }

private:
    std::string ListPath() const { return root_ + "/" + std::string(kListName); }

    void ReadList() {
        std::optional<platform::Bytes> content;
        try {
            content = platform::ReadFileIfExists(ListPath());
        } catch (const std::exception&) {
            return;
        }
        if (!content) return;
        const std::string_view text = platform::AsText(*content);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (!line.empty() && listed_.emplace(line).second) listedInOrder_.emplace_back(line);
            start = end + 1;
        }
    }

    /// Folders are listed one after another, each before those below it. False when stopped.
    bool Walk() {
        std::deque<std::string> folders{root_};
        while (!folders.empty()) {
            const std::string folder = std::move(folders.front());
            folders.pop_front();
            std::error_code error;
            fs::directory_iterator entry(folder, error), end;
            // A folder below the root may vanish between being met and being listed.
            if (error && !(error == std::errc::no_such_file_or_directory && folder != root_))
                throw fs::filesystem_error("Cannot list the folder", folder, error);
            for (; entry != end; entry.increment(error)) {
                if (stop_.stop_requested()) return false;
                const std::string& path = entry->path().native();
                struct stat facts;
                // lstat: a link, to a folder or a file, is neither followed nor judged.
                if (lstat(path.c_str(), &facts) != 0) continue;
                if (S_ISDIR(facts.st_mode)) {
                    folders.push_back(path);
                } else if (S_ISREG(facts.st_mode) && IsHashNamed(entry->path().filename().native())) {
                    if (!Check(path, facts)) return false;
                }
            }
            if (error && error != std::errc::no_such_file_or_directory)
                throw fs::filesystem_error("Cannot list the folder", folder, error);
        }
        return true;
    }

    /// False when stopped.
    bool Check(const std::string& path, const struct stat& facts) {
        const std::string_view relative = std::string_view(path).substr(root_.size());
        std::string line = fmt::format("{}|{}|{}", relative, static_cast<int64_t>(facts.st_size), ModifiedTicks(facts));
        if (listed_.contains(line)) {
            Keep(std::move(line));
            return true;
        }
        struct stat hashed;
        const std::optional<std::string> digest = Hash(path, hashed);
        if (stop_.stop_requested()) return false;
        if (!digest) return true;
        ++hashed_;
        if (*digest == std::string_view(path).substr(path.size() - kDigestDigits)) {
            Keep(std::move(line));
        } else {
            Remove(path, relative, hashed);
        }
        return true;
    }

    void Keep(std::string line) {
        kept_.insert(line);
        keptInOrder_.push_back(std::move(line));
    }

    /// The digest as 32 lower-case hex digits, or none when the file cannot be opened or read, or the scan is stopped.
    /// `facts` are those of the file that was read.
    std::optional<std::string> Hash(const std::string& path, struct stat& facts) {
        // No lock is taken, so downloads and loads that use the file go on; O_NONBLOCK, in case the name has become a
        // pipe since it was met.
        const platform::FileDescriptor file = platform::FileDescriptor::Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (!file || fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
        if (!hasher_) hasher_.emplace();
        if (buffer_.empty()) buffer_.resize(kBlockSize);
        hasher_->Reset();
        for (;;) {
            if (stop_.stop_requested()) return std::nullopt;
            const ssize_t count = read(file.get(), buffer_.data(), buffer_.size());
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return std::nullopt;
            if (count == 0) break;
            hasher_->Update(platform::ByteSpan(buffer_.data(), static_cast<size_t>(count)));
        }
        const platform::Md5Digest digest = hasher_->Finish();
        return FileHash::hash_to_string(digest);
    }

    void Remove(const std::string& path, std::string_view relative, const struct stat& hashed) {
        // A download may have put a sound file in its place since it was read: that one stays.
        struct stat now;
        if (lstat(path.c_str(), &now) != 0 || !SameFile(now, hashed)) return;
        if (unlink(path.c_str()) == 0) {
            ++removed_;
            platform::Log::Warning(fmt::format("BundleIntegrity: removed corrupted cache file {}", relative));
        } else {
            platform::Log::Warning(
                fmt::format("BundleIntegrity: cannot remove {}: {}", relative, std::strerror(errno)));
        }
    }

    /// A scan that was stopped keeps the lines it has not reached yet too: they describe files it has not judged.
    void WriteList(bool finished) {
        std::string text;
        for (const std::string& line : keptInOrder_) text.append(line).push_back('\n');
        if (!finished) {
            for (const std::string& line : listedInOrder_) {
                if (!kept_.contains(line)) text.append(line).push_back('\n');
            }
        }
        try {
            platform::WriteFileAtomically(ListPath(), text);
        } catch (const std::exception&) {
            // The next run hashes again what this one could not record.
        }
    }

    std::string root_;
    std::stop_token stop_;
    std::unordered_set<std::string> listed_;
    std::vector<std::string> listedInOrder_;
    std::unordered_set<std::string> kept_;
    std::vector<std::string> keptInOrder_;
    int removed_ = 0;
    int hashed_ = 0;
    std::vector<uint8_t> buffer_;
    std::optional<platform::Md5Hasher> hasher_;
};

}  // namespace

int started() { return StartedFlag().load(); }

void Begin() {
    int expected = 0;
    if (!StartedFlag().compare_exchange_strong(expected, 1)) return;
    std::string root;
    try {
        root = platform::Device::persistentPath() + "/cache";
    } catch (const std::exception&) {
        return;
    }
    // The digest library tidies itself away at exit, in a handler that it registers on first use. Using it before the
    // thread exists puts that handler after the thread's end, which stops and joins the scan.
    platform::Md5({});
    ScanThread() = platform::Thread(
        "BundleIntegrity", [root](std::stop_token stop) { CacheScan(root, std::move(stop)).Run(); },
        platform::ThreadPriority::BelowNormal);
}

bool IsHex32(std::string_view s, int start) {
    if (start < 0 || static_cast<size_t>(start) > s.size() || s.size() - static_cast<size_t>(start) != kDigestDigits)
        return false;
    for (const char c : s.substr(static_cast<size_t>(start))) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void Scan(const std::string& root) { CacheScan(root, std::stop_token()).Run(); }

}  // namespace keln::BundleIntegrity
