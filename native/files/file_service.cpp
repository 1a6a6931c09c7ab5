/*
 * Serves reads and copies by path. `ApkAssets::Split` decides first whether a path names an
 * archive entry; otherwise it is treated as a plain file. Reads leave the stored bytes in a
 * `HeapBytes`, which `Finish` then decodes and detaches. Copies skip `Finish`, so they keep the
 * bytes as they were read.
 */
#include "native/files/file_service.h"

#include <exception>
#include <optional>
#include <system_error>

#include "native/files/apk_assets.h"
#include "native/files/disk_file.h"
#include "native/files/page_range.h"
#include "native/files/scrambler.h"
#include "native/files/service_log.h"
#include "native/files/zlib_framing.h"

namespace tarnvek::GameCpp {
namespace {

// True when the mode already holds every bit of the flag: 3 | 1 is still 3, but 2 | 1 is 3 and not
// 2.
bool Has(CppFileReadMode mode, CppFileReadMode flag) { return (mode | flag) == mode; }

int32_t ReadPlainFile(std::string_view path, HeapBytes& bytes) {
    try {
        bytes = InputFile(path).ReadAll();
        return CppStatus::kOk;
    } catch (const std::exception&) {
        return CppStatus::kUnreadable;
    }
}

int32_t ReadPlainBlock(std::string_view path, int32_t offset, int32_t size, HeapBytes& bytes) {
    // An `InputFile` can be neither copied nor moved, so the optional lets it be opened inside the
    // `try` and used after it. Only a failure to open becomes `kUnreadable`; later errors pass
    // through.
    std::optional<InputFile> file;
    try {
        file.emplace(path);
    } catch (const std::system_error&) {
        return CppStatus::kUnreadable;
    }
    return ReadPageWithin(file->Length(), offset, size, bytes, [&] { return file->ReadExactly(offset, size); });
}

bool HasParentSegment(std::string_view name) {
    // The added slashes let one search find the segment at the start, middle or end: `..\x`
    // becomes `/../x/` and matches, while `a..b` does not.
    return ("/" + WithForwardSlashes(name) + "/").find("/../") != std::string::npos;
}

int32_t ReportNoSource(std::string_view name) {
    Log(kLogError, std::string("error open src ").append(name));
    return CppStatus::kNoSource;
}

int32_t ReportCannotWrite(const std::string& destination, const char* reason) {
    Log(kLogError, "error open dst " + destination + ": " + reason);
    return CppStatus::kCannotWrite;
}

template <typename Content>
void Replace(const std::string& destination, const Content& content) {
    // When a step below throws, the destructor removes the sibling and the old destination stays
    // as it was.
    ReplacementFile file(destination);
    file.Append(content);
    file.Commit();
}

}  // namespace

std::string JoinPath(std::string_view root, std::string_view name) {
    std::string path(root);
    if (!root.empty() && !name.empty() && root.back() != '/' && root.back() != '\\') path += '/';
    return path.append(name);
}

int32_t ReadFile(std::string_view path, HeapBytes& bytes) {
    const auto entry = ApkAssets::Split(path);
    const int32_t status = entry ? ApkAssets::Read(*entry, bytes) : ReadPlainFile(path, bytes);
    if (status != CppStatus::kOk) Log(kLogError, "read file " + std::string(path) + " fail");
    return status;
}

int32_t ReadBlock(std::string_view path, int32_t offset, int32_t size, HeapBytes& bytes) {
    const auto entry = ApkAssets::Split(path);
    return entry ? ApkAssets::ReadBlock(*entry, offset, size, bytes) : ReadPlainBlock(path, offset, size, bytes);
}

int32_t Finish(HeapBytes bytes, CppFileReadMode mode, int32_t mask, CppBuffer& result) {
    if (Has(mode, CppFileReadMode::Decompress)) {
        // The same object is input and output, so `Uncompress` must be done with its input before
        // it replaces the bytes.
        if (const int32_t status = Uncompress(bytes, bytes); status != CppStatus::kOk) return status;
    }
    // Comes after inflation because the mask applies to the plain bytes. Mask 0x0002015A changes
    // bytes 1, 3, 6, 10 and so on with 0x5A: the start is 1, and the step begins at 2 and grows by
    // one.
    if (Has(mode, CppFileReadMode::Exor)) Xor(bytes.writable(), mask);
    result = Detach(std::move(bytes));
    return CppStatus::kOk;
}

int32_t CopyToPersistent(std::string_view root, std::string_view persist, std::string_view name) {
    const std::string source = JoinPath(root, name);
    const std::string destination = JoinPath(persist, name);
    if (HasParentSegment(name)) return ReportCannotWrite(destination, "the name has a \"..\" segment");

    const auto entry = ApkAssets::Split(source);
    // Checked before any folder is created, so a missing source leaves nothing behind below
    // `persist`.
    if (!(entry ? ApkAssets::Exists(*entry) : InputFile::Exists(source))) return ReportNoSource(name);

    try {
        CreateFoldersAbove(destination);
        if (!entry) {
            Replace(destination, InputFile(source));
            return CppStatus::kOk;
        }
        // The archive is open by now, so this read logs nothing that the handler below could swallow.
        if (HeapBytes bytes; ApkAssets::Read(*entry, bytes) == CppStatus::kOk) {
            Replace(destination, bytes);
            return CppStatus::kOk;
        }
    } catch (const std::exception& failure) {
        return ReportCannotWrite(destination, failure.what());
    }
    // Reached when the archive entry exists but could not be read.
    return ReportNoSource(name);
}

}  // namespace tarnvek::GameCpp
