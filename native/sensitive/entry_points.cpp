/*
 * Offers word filters to outside callers as plain functions that name a filter by an integer
 * handle. The three ways of loading end in one registration, which returns the new handle, or 0
 * when loading fails. The other calls look the handle up first and do nothing when it is unknown.
 */
#include <memory>
#include <string>
#include <utility>

#include "native/files/arguments.h"
#include "native/files/file_service.h"
#include "native/files/service_log.h"
#include "native/handle_table.h"
#include "native/sensitive/sensitive.h"
#include "native/tarnvek.h"

using tarnvek::Sensitive;
using namespace tarnvek::GameCpp;

namespace {

/// The live filters.
tarnvek::HandleTable<Sensitive>& Filters() {
    static tarnvek::HandleTable<Sensitive> table;
    return table;
}

/// 0 for no filter.
intptr_t Register(std::shared_ptr<Sensitive> filter) { return filter ? Filters().Add(std::move(filter)) : 0; }

intptr_t LoadFile(std::string_view path, int32_t compressed, const std::string& readFailure) {
    tarnvek::HeapBytes list;
    if (ReadFile(path, list) != CppStatus::kOk) {
        Log(kLogError, readFailure);
        return 0;
    }
    // The trie keeps no views into the list, so the bytes may go when this returns.
    return Register(Sensitive::Load(list, compressed != 0));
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
    return Register(Sensitive::Load(BytesArgument(buffer.ptr, buffer.size), compressed != 0));
}

void sensitive_exclude(intptr_t filter, const char* text, int32_t size) {
    // This changes the filter, so it must not overlap with another call that uses its excludes.
    if (const auto found = Filters().Find(filter)) found->Exclude(TextArgument(text, size));
}

int32_t sensitive_find(intptr_t filter, const char* text, int32_t size) {
    const auto found = Filters().Find(filter);
    // An unknown handle gives 0 as well, the same answer as a text without a match.
    return found && found->Check(TextArgument(text, size)) ? 1 : 0;
}

void sensitive_censor(intptr_t filter, char* text, int32_t* size) {
    const auto found = Filters().Find(filter);
    // The sign is checked before the cast to an unsigned size. On this return both the text and
    // its size stay as they were.
    if (!found || text == nullptr || size == nullptr || *size <= 0) return;
    *size = static_cast<int32_t>(found->Censor({text, static_cast<size_t>(*size)}));
}

void sensitive_setmode(intptr_t filter, int32_t value) {
    if (const auto found = Filters().Find(filter)) found->mode = value;
}

// A call in progress holds its own share of the filter, which therefore lives until that call is
// done.
void sensitive_dispose(intptr_t filter) { Filters().Remove(filter); }
