#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/script/table_adapter.h"

namespace platform::lua {

/// The live adapters of one state's tables. It owns none of them.
class AdapterCache {
public:
    /// The table's adapter for that interface, made if it has none.
    Value Get(const Value& table, const Type& interface, detail::AdapterMaker make);

    /// The table behind an adapter. Null for any other instance.
    static const Value* TableOf(const Value::Instance& instance);

private:
    void ForgetExpired();

    std::map<std::pair<const void*, const Type*>, std::weak_ptr<void>> adapters_;
    size_t sizeOfNextSweep_ = 0;
};

}  // namespace platform::lua
