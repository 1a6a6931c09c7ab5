#include "framework/foundation/containers/shared_instance.h"

#include <mutex>
#include <unordered_map>

namespace keln::detail {

void* SharedInstance(std::type_index key, void* (*make)()) {
    struct Table {
        std::mutex mutex;
        std::unordered_map<std::type_index, void*> instances;
    };
    // Leaked on purpose, with everything it holds; see the header.
    static Table* const table = new Table();
    const std::lock_guard lock(table->mutex);
    void*& instance = table->instances[key];
    if (!instance) instance = make();
    return instance;
}

}  // namespace keln::detail
