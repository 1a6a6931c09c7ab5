#include "framework/foundation/register_types.h"

#include <string>
#include <tuple>

#include "framework/foundation/containers/array_2d.h"
#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/containers/int_range.h"
#include "framework/foundation/containers/repeat_queue.h"
#include "framework/foundation/containers/simple_list.h"
#include "framework/foundation/containers/union_value.h"
#include "framework/foundation/containers/unordered_set.h"
#include "platform/reflect/registration.h"

// Scripts get one closed type of each container, over any value ("Object"); the maps also in the key and value types
// that game code uses. The pools are for C++ only: a list that crosses into a script arrives as a new table, so a
// script could never give a pooled list back.

namespace keln {
namespace {

template <class K, class V>
void RegisterHashMap(Module& module, const std::string& fullName) {
    using Map = HashMap<K, V>;
    RegisterClass<Map>(module, fullName)
        .template Constructor<>()
        .Constructor([](int32_t size) { return std::make_shared<Map>(size); })
        .Property("Count", &Map::Count)
        .Property("Capacity", &Map::Capacity)
        .Method("Add", [](Map& map, K key, V value) { return map.Add(key, std::move(value)); })
        .Method("GetItem", [](const Map& map, K key) { return map[key]; })
        .Method("SetItem", [](Map& map, K key, V value) { map.Set(key, std::move(value)); })
        // Two results: whether the key is there, and its value.
        .Method("TryGet",
                [](const Map& map, K key) {
                    V value{};
                    const bool found = map.TryGet(key, value);
                    return std::tuple<bool, V>(found, value);
                })
        .Method("Contains", [](const Map& map, K key) { return map.Contains(key); })
        .Method("Remove", [](Map& map, K key) { return map.Remove(key); })
        .Method("RemoveAll", [](Map& map, Delegate<bool(V)> predicate) { map.RemoveAll(predicate); })
        .Method("Get",
                [](const Map& map, int32_t idx) {
                    K key{};
                    V value{};
                    map.Get(idx, key, value);
                    return std::tuple<K, V>(key, value);
                })
        .Method("Copy", [](Map& map, const Map& src) { map.Copy(src); })
        .Method("Clear", &Map::Clear)
        .StaticMethod("Get", [] { return Map::Get(); })
        .StaticMethod("Back", [](std::shared_ptr<Map> val) { Map::Back(val); });
}

void RegisterMaps(Module& module) {
    RegisterEnum<UnionType>(module, "keln.database.kv.UnionType",
                            {{"Int", UnionType::Int},
                             {"Float", UnionType::Float},
                             {"String", UnionType::String},
                             {"Bool", UnionType::Bool},
                             {"Vector", UnionType::Vector}});
    RegisterClass<UnionValue>(module, "keln.database.kv.UnionValue")
        .Constructor<>()
        .Field("type", &UnionValue::type)
        .Field("name", &UnionValue::name)
        .Field("value", &UnionValue::value);
    RegisterHashMap<int32_t, Value>(module, "keln.database.kv.HashMap_Int32_Object");
    RegisterHashMap<int32_t, float>(module, "keln.database.kv.HashMap_Int32_Single");
    RegisterHashMap<int64_t, Value>(module, "keln.database.kv.HashMap_Int64_Object");
    RegisterHashMap<Value, int32_t>(module, "keln.database.kv.HashMap_Object_Int32");
    RegisterHashMap<Value, Value>(module, "keln.database.kv.HashMap_Object_Object");
}

void RegisterCollections(Module& module) {
    using Queue = RepeatQueue<Value>;
    RegisterClass<Queue>(module, "keln.utils.RepeatQueue")
        .Constructor<int32_t>()
        .Property("Count", &Queue::Count)
        .Method("Enqueue", &Queue::Enqueue)
        .Method("Dequeue", &Queue::Dequeue)
        .Method("Peek", [](const Queue& queue) { return queue.Peek(); })
        .Method("Clear", &Queue::Clear)
        .Method("GetItemIndex", &Queue::GetItemIndex)
        .Method("Contains", &Queue::Contains)
        .Method("Remove", [](Queue& queue, const Value& val) { queue.Remove(val); })
        .Method("ToArray", [](const Queue& queue) {
            std::vector<Value> items;
            for (const Value& item : queue) items.push_back(item);
            return items;
        });

    using List = SimpleList<Value>;
    RegisterClass<List>(module, "keln.utils.SimpleList")
        .Constructor<>()
        .Constructor<int32_t>()
        .Property("Count", &List::Count)
        .Property("Capacity", &List::Capacity)
        .Method("Add", &List::Add)
        .Method("Insert", &List::Insert)
        .Method("RemoveAt", &List::RemoveAt)
        .Method("Remove", &List::Remove)
        .Method("IndexOf", &List::IndexOf)
        .Method("Contains", &List::Contains)
        .Method("GetItem", [](const List& list, int32_t index) { return list[index]; })
        .Method("SetItem", &List::Set)
        .Method("Clear", &List::Clear)
        .Method("AddRange", [](List& list, const List& src) { list.AddRange(src); })
        .Method("CopyTo", [](const List& list, List& dst) { list.CopyTo(dst); });

    using Set = UnorderedSet<Value>;
    RegisterClass<Set>(module, "keln.utils.UnorderedSet")
        .Constructor<>()
        .Property("Count", &Set::Count)
        .Method("Add", &Set::Add)
        .Method("Remove", &Set::Remove)
        .Method("Contains", &Set::Contains)
        .Method("Clear", &Set::Clear);

    using Grid = Array2D<Value>;
    RegisterClass<Grid>(module, "keln.utils.Array2D")
        .Constructor<>()
        .Constructor<int32_t, int32_t>()
        .Property("Length", &Grid::Length)
        .Property("row", &Grid::row)
        .Property("col", &Grid::col)
        .Method("SetSize", [](Grid& grid, int32_t r, int32_t c) { grid.SetSize(r, c); })
        .Method("Set", [](Grid& grid, int32_t r, int32_t c, Value v) { grid.Set(r, c, std::move(v)); })
        .Method("Set", [](Grid& grid, int32_t index, Value v) { grid.Set(index, std::move(v)); })
        .Method("Get", &Grid::Get)
        .Method("TryGet",
                [](const Grid& grid, int32_t r, int32_t c) {
                    Value v;
                    const bool found = grid.TryGet(r, c, v);
                    return std::tuple<bool, Value>(found, v);
                })
        .Method("Clear", &Grid::Clear);

    RegisterClass<IntRange>(module, "keln.utils.IntRange")
        .Constructor<>()
        .Constructor([](int32_t x, int32_t y, int32_t xMax, int32_t yMax) {
            return std::make_shared<IntRange>(IntRange{x, y, xMax, yMax});
        })
        .Field("x", &IntRange::x)
        .Field("y", &IntRange::y)
        .Field("xMax", &IntRange::xMax)
        .Field("yMax", &IntRange::yMax)
        .Method("width", &IntRange::width)
        .Method("height", &IntRange::height)
        .Method("Size", &IntRange::Size)
        .Method("InRange", &IntRange::InRange)
        .Method("Expend", &IntRange::Expend)
        .Method("Limite", &IntRange::Limite)
        .Method("Calculator", &IntRange::Calculator)
        .Method("Equals", &IntRange::Equals)
        .Method("GetHashCode", &IntRange::GetHashCode)
        .Method("ToString", &IntRange::ToString);
}

}  // namespace

void RegisterContainerTypes(Module& module) {
    RegisterMaps(module);
    RegisterCollections(module);
}

}  // namespace keln
