#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/vocabulary.h"
#include "platform/reflect/value.h"

namespace keln {

/// The placeholder that stands for an empty entry of a `DataProvider`. Each empty entry gets an instance of its own,
/// and instances compare by identity, so placeholders never collide.
class ReferenceNull {};

/// The items of a list widget with their reverse index: an item's position, by the item's own equality and hash. The
/// list and the map come from shared pools and go back on release; a provider is either released (no list, no map,
/// `Count` 0) or loaded. The owner's thread only, except that destruction, which releases as `Dispose` does, may
/// happen on any thread.
class DataProvider {
public:
    using Map = HashMap<Value, int32_t>;

    /// Released.
    DataProvider() = default;
    explicit DataProvider(const std::vector<Value>& values) { SetData(values); }
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;
    ~DataProvider() { Dispose(); }

    /// Replaces the items; an empty list releases. An empty entry (none, a destroyed object, or the text "null" or
    /// "nil") becomes a new `ReferenceNull`. A repeated item stays in the list and keeps its first index, with an
    /// error logged.
    void SetData(const std::vector<Value>& values);

    int32_t Count() const { return _list ? static_cast<int32_t>(_list->size()) : 0; }
    /// None outside 0 .. Count − 1.
    Value Item(int32_t index) const;
    bool Contains(const Value& item) const;
    /// The first index, or -1.
    int32_t GetDataIndex(const Value& item) const;

    /// Gives the list and the map back to their pools.
    void Dispose();

private:
    std::shared_ptr<std::vector<Value>> _list;
    std::shared_ptr<Map> _map;
};

}  // namespace keln
