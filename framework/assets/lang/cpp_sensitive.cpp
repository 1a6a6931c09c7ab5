/*
 * Keeps one native word filter current and sends the text calls to its handle. Both forms of Load
 * drop the old filter before they build a new one, so a Load that throws from then on leaves the
 * slot empty. Texts go through RepairUtf8 and reach the native library as a pointer and a byte
 * count. Dispose gives the handle back once, whether it is called directly, by DropCurrent or by
 * the destructor.
 */
#include "framework/assets/lang/cpp_sensitive.h"

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/lang/lang_host.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "native/tarnvek.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"

namespace keln {
namespace {

std::shared_ptr<CppSensitive>& Current() {
    static std::shared_ptr<CppSensitive> s_instance;
    return s_instance;
}

// Empties the slot before disposing, so Dispose does not find this object in Current() and leaves
// the slot alone; `old` keeps the object alive until the call returns.
void DropCurrent() {
    if (std::shared_ptr<CppSensitive> old = std::exchange(Current(), nullptr)) old->Dispose();
}

/// The handle to use, or 0 when there is none; logs only when there is no filter at all.
intptr_t Handle() {
    const std::shared_ptr<CppSensitive>& current = Current();
    if (!current) {
        GlobalLogger::Error("CppSensitive instance is null");
        return 0;
    }
    return current->ptr();
}

int32_t Size(const std::string& text) { return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX)); }

}  // namespace

CppSensitive::CppSensitive(intptr_t ptr, std::string file, bool uncompress)
    : _ptr(ptr), _file(std::move(file)), _uncompress(uncompress) {}

CppSensitive::~CppSensitive() { Dispose(); }

void CppSensitive::Dispose() {
    if (_disposed) return;
    // Set before the slot is reset: that reset may drop the last owner, and the destructor then
    // enters Dispose again and must return at once. For the same reason nothing after the reset
    // may touch a member.
    _disposed = true;
    if (_ptr != 0) sensitive_dispose(std::exchange(_ptr, 0));
    if (Current().get() == this) Current().reset();
}

std::shared_ptr<CppSensitive> CppSensitive::instance() { return Current(); }

void CppSensitive::Load(const std::string& file, bool uncompress) {
    if (const auto& current = Current(); current && current->file() == file && current->uncompress() == uncompress) {
        return;
    }
    DropCurrent();
    const std::string id = Asset_Lang::FileToID(file);
    const std::optional<LangAsset> asset = LangHost::current().FindLangAsset(id);
    if (!asset) {
        GlobalLogger::Error(fmt::format("CppSensitive Lang Asset lost: {0}", file));
        // A placeholder with handle 0 fills the slot, so later text calls skip the native library
        // quietly instead of logging a null instance each time.
        Current() = std::make_shared<CppSensitive>(0, "", false);
        return;
    }
    intptr_t handle = 0;
    switch (asset->storge) {
        case AssetStorge::Persist: {
            const std::string path =
                fmt::format("{0}/{1}.{2}", FileTools::persistentCachePath(), id, asset->hashCode.ToString());
            handle = sensitive_read_file(path.c_str(), uncompress ? 1 : 0);
            break;
        }
        case AssetStorge::Stream:
            handle = sensitive_read_asset(FileTools::streamAssetAssetsPath().c_str(), id.c_str(), uncompress ? 1 : 0);
            break;
        default:
            throw InvalidOperationError(fmt::format("asset.storage {0} not supported", AssetStorgeName(asset->storge)));
    }
    if (handle == 0) throw InvalidOperationError(fmt::format("word pool {0} not exist", file));
    Current() = std::make_shared<CppSensitive>(handle, file, uncompress);
}

void CppSensitive::Load(const std::shared_ptr<const Bytes>& buffer, bool unzip) {
    DropCurrent();
    if (!buffer) throw MissingObjectError("buffer is null");
    CppBuffer native{};
    // An empty buffer goes on as the zeroed struct; the native reader decides whether it loads,
    // and a 0 handle throws.
    if (!buffer->empty()) {
        native.ptr = const_cast<uint8_t*>(buffer->data());
        native.size = static_cast<int32_t>(std::min<size_t>(buffer->size(), INT32_MAX));
    }
    const intptr_t handle = sensitive_read_mem(native, unzip ? 1 : 0);
    if (handle == 0) throw InvalidOperationError("sensitive_read_mem load fail");
    Current() = std::make_shared<CppSensitive>(handle, "unknown", unzip);
}

bool CppSensitive::Find(std::string_view str) {
    const intptr_t handle = Handle();
    if (handle == 0) return false;
    const std::string text = RepairUtf8(str);
    if (text.empty()) return false;
    return sensitive_find(handle, text.data(), Size(text)) != 0;
}

std::string CppSensitive::Censor(std::string_view str) {
    const intptr_t handle = Handle();
    if (handle == 0) return std::string(str);
    std::string text = RepairUtf8(str);
    if (text.empty()) return text;
    int32_t size = Size(text);
    // The call takes the buffer as writable and may change the length through `size`. The clamp
    // holds the result to the bytes sent: of 12, a returned 9 keeps nine, 20 keeps twelve and -1
    // keeps none.
    sensitive_censor(handle, text.data(), &size);
    text.resize(static_cast<size_t>(std::clamp<int32_t>(size, 0, Size(text))));
    return text;
}

void CppSensitive::Exclude(std::string_view str) {
    const intptr_t handle = Handle();
    if (handle == 0) return;
    const std::string text = RepairUtf8(str);
    if (text.empty()) return;
    sensitive_exclude(handle, text.data(), Size(text));
}

// Nothing here stores the mode, and Load does not send it to a new handle.
void CppSensitive::SetMode(int32_t mode) {
    const intptr_t handle = Handle();
    if (handle != 0) sensitive_setmode(handle, mode);
}

void CppSensitive::Reset() { DropCurrent(); }

}  // namespace keln
