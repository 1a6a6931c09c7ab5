/*
 * Holds a widget's items twice, as a list for access by position and as a map from item to first
 * position. `SetData` fills both in one pass, and the lookups read one or the other. Both
 * containers are borrowed from pools on the first load, reused by later loads and handed back by
 * `Dispose`.
 */
#include "framework/ui/data/data_provider.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/object.h"
#include "platform/reflect/conversion.h"

namespace keln {
namespace {

/// The text by which an item is logged, and recognised as an empty entry.
std::string TextOf(const Value& item) {
    switch (item.kind()) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return *item.ifBool() ? "True" : "False";
        case Value::Kind::Integer:
            return fmt::format("{}", *item.ifInteger());
        case Value::Kind::Float:
            return fmt::format("{}", *item.ifFloat());
        case Value::Kind::String:
            return *item.ifString();
        case Value::Kind::Object: {
            const Ref<Object>& object = *item.ifObject();
            // What a destroyed object calls itself.
            return object ? object->ToString() : "null";
        }
        default:
            return item.Describe();
    }
}

bool IsEmptyEntry(const Value& item) {
    if (item.isNull()) return true;
    if (const Ref<Object>* object = item.ifObject()) return !*object;
    if (const std::string* text = item.ifString()) return *text == "null" || *text == "nil";
    return false;
}

}  // namespace

void DataProvider::SetData(const std::vector<Value>& values) {
    if (values.empty()) {
        Dispose();
        return;
    }
    if (!_list) _list = ListPool<Value>::Get();
    if (!_map) _map = Map::Get();
    // Both are emptied whether they are fresh from the pool or still hold the previous items.
    _list->clear();
    _map->Clear();
    for (size_t i = 0; i < values.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // A new placeholder for each empty entry keeps two of them from being logged as a
        // conflict. For "a", "nil", "a" the list holds "a", a placeholder and "a", the map gives
        // "a" 0 and the placeholder 1, and the log names 2 and 0.
        const Value item = IsEmptyEntry(values[i]) ? ToValue(std::make_shared<ReferenceNull>()) : values[i];
        _list->push_back(item);
        int32_t earlier = -1;
        if (_map->TryGet(item, earlier)) {
            GlobalLogger::Error(fmt::format("{0} is conflict at {1} <=> {2}", TextOf(item), index, earlier));
        } else {
            _map->Add(item, index);
        }
    }
}

Value DataProvider::Item(int32_t index) const {
    // None means an index out of range or a released provider; an empty entry within range gives
    // its `ReferenceNull`.
    if (!_list || index < 0 || index >= Count()) return {};
    return (*_list)[static_cast<size_t>(index)];
}

bool DataProvider::Contains(const Value& item) const { return _map && !item.isNull() && _map->Contains(item); }

int32_t DataProvider::GetDataIndex(const Value& item) const {
    int32_t index = -1;
    // Looking up the text "nil" gives -1 even when it was among the values, because the map holds
    // its placeholder instead.
    if (!_map || item.isNull() || !_map->TryGet(item, index)) return -1;
    return index;
}

void DataProvider::Dispose() {
    // Each pool takes back only what it handed out, and only once.
    ListPool<Value>::Release(std::exchange(_list, nullptr));
    // The members are null before the pools are called, so the destructor after an explicit
    // `Dispose` has no container left to give back a second time.
    Map::Back(std::exchange(_map, nullptr));
}

}  // namespace keln
