#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files of the error-report queue: one "<id>.event.json" per report, and the start-up marker beside them, each
// UTF-8 with a byte-order mark and written whole or not at all. Any thread; the caller holds the queue's lock.

namespace keln::ReportQueue {

inline constexpr std::string_view kSuffix = ".event.json";
/// The queue keeps at most this many files, and at most this many bytes in all.
inline constexpr int kMaxFiles = 100;
inline constexpr int64_t kMaxBytes = 4'194'304;

/// The id with every character but ASCII letters, digits, "_" and "-" turned into "_", one for each UTF-16 unit;
/// "unknown" for an empty one.
std::string SafeId(std::string_view id);

/// Writes the text after a byte-order mark, atomically. Throws `IoError`.
void WriteText(const std::string& path, std::string_view text);
/// The text without its byte-order mark. Throws `IoError`.
std::string ReadText(const std::string& path);

/// The names of the queue files in `folder`, in ordinal order. None when it cannot be listed.
std::vector<std::string> FileNames(const std::string& folder);
/// Deletes the oldest queue files, by last write time, while more than `kMaxFiles` are left or they hold more than
/// `kMaxBytes`. The file named `keep` stays whatever its age.
void TrimQueue(const std::string& folder, std::string_view keep);

}  // namespace keln::ReportQueue
