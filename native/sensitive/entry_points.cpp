#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "native/files/arguments.h"
#include "native/files/file_service.h"
#include "native/files/service_log.h"
#include "native/sensitive/sensitive.h"
#include "native/tarnvek.h"

using tarnvek::Sensitive;
using namespace tarnvek::GameCpp;

namespace {

/// The live filters. A handle is never given out twice, so a stale one finds nothing.
class FilterTable {
public:
    /// 0 for no filter.
    intptr_t Add(std::shared_ptr<Sensitive> filter) {
        if (!filter) return 0;
        const std::lock_guard lock(mutex_);
        filters_.emplace(++lastHandle_, std::move(filter));
        return lastHandle_;
    }

    std::shared_ptr<Sensitive> Find(intptr_t handle) {
        const std::lock_guard lock(mutex_);
        const auto found = filters_.find(handle);
        return found != filters_.end() ? found->second : nullptr;
    }

    void Remove(intptr_t handle) {
        const std::lock_guard lock(mutex_);
        filters_.erase(handle);
    }

private:
    std::mutex mutex_;
    std::unordered_map<intptr_t, std::shared_ptr<Sensitive>> filters_;
    intptr_t lastHandle_ = 0;
};

FilterTable& Filters() {
    static FilterTable table;
    return table;
}

intptr_t LoadFile(std::string_view path, int32_t compressed, const std::string& readFailure) {
    tarnvek::HeapBytes list;
    if (ReadFile(path, list) != CppStatus::kOk) {
        Log(kLogError, readFailure);
        return 0;
    }
    return Filters().Add(Sensitive::Load(list, compressed != 0));
}

}  // namespace

intptr_t sensitive_read_file(const char* path, int32_t compressed) {
    const std::string file(TextArgument(path));
    return LoadFile(file, compressed, file + " read file fail");
}

intptr_t sensitive_read_asset(const char* root, const char* name, int32_t compressed) {
    const std::string folder(TextArgument(root));
    const std::string file(TextArgument(name));
    return LoadFile(JoinPath(folder, file), compressed, folder + " / " + file + " read asset fail");
}

intptr_t sensitive_read_mem(CppBuffer buffer, int32_t compressed) {
    return Filters().Add(Sensitive::Load(BytesArgument(buffer.ptr, buffer.size), compressed != 0));
}

void sensitive_exclude(intptr_t filter, const char* text, int32_t size) {
    if (const auto found = Filters().Find(filter)) found->Exclude(TextArgument(text, size));
}

int32_t sensitive_find(intptr_t filter, const char* text, int32_t size) {
    const auto found = Filters().Find(filter);
    return found && found->Check(TextArgument(text, size)) ? 1 : 0;
}

void sensitive_censor(intptr_t filter, char* text, int32_t* size) {
    const auto found = Filters().Find(filter);
    if (!found || text == nullptr || size == nullptr || *size <= 0) return;
    *size = static_cast<int32_t>(found->Censor({text, static_cast<size_t>(*size)}));
}

void sensitive_setmode(intptr_t filter, int32_t value) {
    if (const auto found = Filters().Find(filter)) found->mode = value;
}

void sensitive_dispose(intptr_t filter) { Filters().Remove(filter); }
