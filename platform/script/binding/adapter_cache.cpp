#include "platform/script/binding/adapter_cache.h"

#include "platform/script/binding/anchor.h"
#include "platform/script/table_adapter.h"

namespace platform::lua {
namespace {

/// The deleter of an adapter's `shared_ptr`, which is the one thing that survives every cast of that pointer.
struct AdapterOwner {
    std::shared_ptr<void> adapter;
    Value table;

    /// A deleter itself lasts as long as the cache's `weak_ptr`.
    void operator()(void*) { *this = {}; }
};

}  // namespace

Value AdapterCache::Get(const Value& table, const Type& interface, detail::AdapterMaker make) {
    const std::pair key(Anchor::Of(table)->identity(), &interface);
    const auto known = adapters_.find(key);
    std::shared_ptr<void> shared = known != adapters_.end() ? known->second.lock() : nullptr;
    if (!shared) {
        const std::shared_ptr<void> adapter = make(LuaTable::From(table));
        shared = {adapter.get(), AdapterOwner{adapter, table}};
        ForgetExpired();
        adapters_[key] = shared;
    }
    return Value(Value::Instance{std::move(shared), &interface});
}

const Value* AdapterCache::TableOf(const Value::Instance& instance) {
    const auto* owner = std::get_deleter<AdapterOwner>(instance.pointer);
    return owner ? &owner->table : nullptr;
}

void AdapterCache::ForgetExpired() {
    if (adapters_.size() < sizeOfNextSweep_) return;
    std::erase_if(adapters_, [](const auto& entry) { return entry.second.expired(); });
    sizeOfNextSweep_ = 2 * adapters_.size() + 16;
}

}  // namespace platform::lua

namespace platform {

std::optional<LuaTable> AdaptedTable(const Value& value) {
    const Value::Instance* instance = value.ifInstance();
    const Value* table = instance ? lua::AdapterCache::TableOf(*instance) : nullptr;
    if (!table) return std::nullopt;
    return LuaTable::From(*table);
}

}  // namespace platform
