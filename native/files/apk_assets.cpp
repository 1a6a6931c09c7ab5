/*
 * Serves entries of ZIP archives by path through a process-wide cache of opened archives. `Split`
 * turns a path into an archive and an entry name; `Exists`, `Read` and `ReadBlock` then go through
 * `WithEntry`, which takes the lock, opens or finds the archive, looks up the entry and turns
 * exceptions into a status. The lock is held until the reading is done, since reading also changes
 * state kept in the archive.
 */
#include "native/files/apk_assets.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "native/files/archive.h"
#include "native/files/page_range.h"
#include "native/files/service_log.h"

namespace tarnvek::ApkAssets {
namespace {

struct ArchiveCache {
    /// Recursive, because the log callback runs under it and may read a file.
    std::recursive_mutex gate;
    /// Null for an archive that could not be opened.
    std::unordered_map<std::string, std::unique_ptr<Archive>> archives;
};

ArchiveCache& Cache() {
    static ArchiveCache cache;
    return cache;
}

/// Call with the gate held.
Archive* Open(const std::string& path) {
    // The null slot goes in before the archive is opened. If opening throws, the slot stays null,
    // so later calls for that path return null without another attempt or log line.
    const auto [slot, isNew] = Cache().archives.try_emplace(path);
    if (!isNew) return slot->second.get();
    try {
        slot->second = std::make_unique<Archive>(path);
        return slot->second.get();
    } catch (const std::exception& failure) {
        GameCpp::Log(GameCpp::kLogError, "open apk " + path + " fail: " + failure.what());
        return nullptr;
    }
}

/// The status of `use(archive, entry)`, run under the gate; `kUnreadable` when there is no such entry or it throws.
template <typename Use>
int32_t WithEntry(const EntryPath& path, Use use) {
    const std::lock_guard lock(Cache().gate);
    Archive* archive = Open(path.archive);
    Entry* entry = archive != nullptr ? archive->Find(path.entry) : nullptr;
    if (entry == nullptr) return CppStatus::kUnreadable;
    try {
        return use(*archive, *entry);
    } catch (const std::exception&) {
        return CppStatus::kUnreadable;
    }
}

}  // namespace

std::optional<EntryPath> Split(std::string_view path) {
    const std::string text = WithForwardSlashes(path);
    // The first mark splits the path, so "a.zip!/b.zip!/c" gives the entry "b.zip!/c".
    const size_t mark = text.find("!/");
    if (mark == std::string::npos) return std::nullopt;

    std::string_view archive(text.data(), mark);
    for (const std::string_view scheme : {"jar:", "file://"}) {
        if (archive.starts_with(scheme)) archive.remove_prefix(scheme.size());
    }
    std::string entry = text.substr(mark + 2);
    const auto bothSlashes = [](char a, char b) { return a == '/' && b == '/'; };
    entry.erase(std::unique(entry.begin(), entry.end(), bothSlashes), entry.end());

    if (archive.empty() || entry.empty()) return std::nullopt;
    return EntryPath{std::string(archive), std::move(entry)};
}

bool Exists(const EntryPath& path) {
    return WithEntry(path, [](Archive&, Entry&) { return CppStatus::kOk; }) == CppStatus::kOk;
}

int32_t Read(const EntryPath& path, HeapBytes& bytes) {
    return WithEntry(path, [&](Archive& archive, Entry& entry) {
        // Assigned only once `Whole` has returned, so an exception leaves the caller's bytes as
        // they were.
        bytes = archive.Whole(entry);
        return CppStatus::kOk;
    });
}

int32_t ReadBlock(const EntryPath& path, int32_t offset, int32_t size, HeapBytes& bytes) {
    return WithEntry(path, [&](Archive& archive, Entry& entry) {
        return ReadPageWithin(entry.size, offset, size, bytes, [&] { return archive.Block(entry, offset, size); });
    });
}

}  // namespace tarnvek::ApkAssets
