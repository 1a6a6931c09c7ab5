#include "shell/errors/report_queue.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/core/file.h"
#include "platform/core/utf.h"

namespace keln::ReportQueue {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSafe(char16_t unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
           unit == '_' || unit == '-';
}

struct QueueFile {
    std::string name;
    fs::file_time_type modified;
    int64_t size;
};

std::vector<QueueFile> List(const std::string& folder) {
    std::vector<QueueFile> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().native();
        std::error_code fileError;
        if (!name.ends_with(kSuffix) || !entry->is_regular_file(fileError)) continue;
        const auto modified = entry->last_write_time(fileError);
        const auto size = entry->file_size(fileError);
        // One that vanished meanwhile is no longer queued.
        if (fileError) continue;
        found.push_back({std::move(name), modified, static_cast<int64_t>(size)});
    }
    return found;
}

}  // namespace

std::string SafeId(std::string_view id) {
    if (id.empty()) return "unknown";
    std::string safe;
    for (const char16_t unit : platform::Utf16Units(id)) safe.push_back(IsSafe(unit) ? static_cast<char>(unit) : '_');
    return safe;
}

void WriteText(const std::string& path, std::string_view text) {
    std::string content(kByteOrderMark);
    content += text;
    platform::WriteFileAtomically(path, content);
}

std::string ReadText(const std::string& path) {
    std::string text(platform::AsText(platform::ReadFile(path)));
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (QueueFile& file : List(folder)) names.push_back(std::move(file.name));
    std::sort(names.begin(), names.end());
    return names;
}

void TrimQueue(const std::string& folder, std::string_view keep) {
    std::vector<QueueFile> files = List(folder);
    // Equal times fall back on the names, so that the same files go on every run.
    std::sort(files.begin(), files.end(), [](const QueueFile& a, const QueueFile& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    size_t count = files.size();
    int64_t total = 0;
    for (const QueueFile& file : files) total += file.size;
    for (const QueueFile& file : files) {
        if (count <= static_cast<size_t>(kMaxFiles) && total <= kMaxBytes) break;
        if (file.name == keep) continue;
        std::error_code error;
        if (fs::remove(fs::path(folder) / file.name, error) || !error) {
            --count;
            total -= file.size;
        }
    }
}

}  // namespace keln::ReportQueue
