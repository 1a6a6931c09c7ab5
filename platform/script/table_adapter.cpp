/*
 * Keeps a process-wide map from an interface's type to the function that wraps a table as that
 * interface.
 */
#include "platform/script/table_adapter.h"

#include <unordered_map>

namespace platform::detail {
namespace {

std::unordered_map<const Type*, AdapterMaker>& Makers() {
    // Never freed, like the types.
    static auto& makers = *new std::unordered_map<const Type*, AdapterMaker>;
    return makers;
}

}  // namespace

// Registering an interface again replaces its earlier maker.
void AddTableAdapter(const Type& interface, AdapterMaker make) { Makers()[&interface] = make; }

AdapterMaker FindTableAdapter(const Type& interface) {
    const auto found = Makers().find(&interface);
    return found != Makers().end() ? found->second : nullptr;
}

}  // namespace platform::detail
