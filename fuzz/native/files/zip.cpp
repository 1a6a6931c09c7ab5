// A ZIP archive from outside, as the package reads open it: its directory, then every entry that it names, whole and
// in pages.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "native/files/archive.h"
#include "native/files/page_range.h"

namespace {

/// The names that the central directory records carry, found without the reader's help.
std::vector<std::string> NamesIn(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    for (size_t at = 0; at + 46 <= size && names.size() < 16; ++at) {
        if (data[at] != 'P' || data[at + 1] != 'K' || data[at + 2] != 1 || data[at + 3] != 2) continue;
        const size_t length = data[at + 28] | data[at + 29] << 8;
        if (at + 46 + length <= size) names.emplace_back(reinterpret_cast<const char*>(data + at + 46), length);
    }
    return names;
}

/// The archive is read through a path, so the input goes into a file in memory that keeps one.
const std::string& ArchivePath(const uint8_t* data, size_t size) {
    static const int file = memfd_create("archive", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) std::terminate();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tarnvek::ApkAssets::Archive;
    const std::string& path = ArchivePath(data, size);
    std::optional<Archive> archive;
    try {
        archive.emplace(path);
    } catch (const std::exception&) {
        return 0;
    }
    archive->Find("");
    for (const std::string& name : NamesIn(data, size)) {
        tarnvek::ApkAssets::Entry* entry = archive->Find(name);
        if (entry == nullptr) continue;
        // As the page reads call it: damage is an exception, a page is checked against the entry's size first.
        try {
            archive->Whole(*entry);
        } catch (const std::exception&) {
        }
        const int64_t length = entry->size;
        for (const auto& [offset, pageSize] :
             {std::pair<int64_t, int64_t>{0, 16}, {length / 2, length / 2}, {length, 0}, {length - 1, 2}}) {
            tarnvek::HeapBytes bytes;
            try {
                tarnvek::ReadPageWithin(length, static_cast<int32_t>(offset), static_cast<int32_t>(pageSize), bytes,
                                        [&] { return archive->Block(*entry, offset, pageSize); });
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}
