#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// Which root a caller reads from.
enum class StoragePath : int32_t { Persist = 0, Stream = 1 };

/// The folders that the runtime reads from and writes to, fixed once by `Start` at start-up, and a few path and file
/// operations. The roots are read on any thread once `Start` has run on the main thread; before that reading one
/// throws, so that nothing is ever written below "/" instead.
namespace FileTools {

/// The platform word of the remote resource layout, which uses it in lower case.
inline constexpr std::string_view Platform = "Android";
/// The UTF-8 byte-order mark.
inline constexpr std::array<uint8_t, 3> bom = {0xEF, 0xBB, 0xBF};

/// Fills the roots from the device's folders; later calls do nothing. No folder is created. Throws when the device
/// has no persistent folder yet.
void Start();
bool started();

/// The application's data folder, which `GetPath` turns into "Assets". Taken when any of these is first used.
const std::string& dataPath();
/// The read-only files packed with the application, and the same as a URL.
const std::string& streamAssetAssetsPath();
const std::string& wwwStreamingAssetsPath();
/// The persistent root; its "/cache" folder holds downloads, the cached catalogue, versions and code modules, and its
/// "/runTime" folder what is written while the game runs: local data, error logs, memory reports.
const std::string& persistentPath();
const std::string& persistentCachePath();
const std::string& persistentRuntimePath();
/// "file://" and the cache root.
const std::string& wwwPersistentCachePath();

/// These give texts that live as long as the process, one for each distinct text.
///
/// Backslashes become slashes, and the data folder "Assets".
std::string_view GetPath(std::string_view path);
/// The folder part of `GetPath(file)`, without a closing "/"; empty for a bare name.
std::string_view GetFolder(std::string_view file);
/// The last name without its extension: "a/b.txt" gives "b", and ".verified" gives "".
std::string_view GetFileName(std::string_view path);
/// Without its dot: "a/b.txt" gives "txt", ".verified" gives "verified", and "a/b" and "a." give "".
std::string_view GetExtension(std::string_view path);

/// False, and an empty buffer, when there is no such file. A file that is there and cannot be read throws `IoError`.
bool ReadFile(const std::string& file, Bytes& buffer);
/// Replaces the whole file, which appears whole or not at all, and creates its folders. Text is written as UTF-8
/// without a byte-order mark. Throws `IoError`.
void WriteFile(const std::string& file, std::string_view content);
void WriteFile(const std::string& file, ByteSpan buffer);

/// Without a leading byte-order mark; an array without one comes back as it went in.
Bytes RemoveBom(Bytes ba);

/// "1023 B", "1.000K" from 1024 bytes on, "10.000M" from 10 MiB on.
std::string FileSize(int64_t size);

}  // namespace FileTools
}  // namespace keln
