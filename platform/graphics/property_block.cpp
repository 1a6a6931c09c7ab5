/*
 * Gives each property text one number for the whole process, and keeps a block's values sorted by
 * that number, so that reading and setting both find their place by binary search. Names are never
 * removed, so a number stays good once given out.
 */
#include "platform/graphics/property_block.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace platform {
namespace {

struct NameTable {
    NameTable() {
        // The unnamed first slot takes number 0, so these get 1, 2 and 3, which the constants in
        // the header rely on.
        for (const char* fixed : {"_MainTex", "_AlphaTex", "_Color"}) NumberOf(fixed);
    }

    int32_t NumberOf(std::string_view name) {
        if (const auto known = numbers.find(name); known != numbers.end()) return known->second;
        const auto number = static_cast<int32_t>(names.size());
        // The key is a view of the string just stored, not of the caller's text, which may be gone
        // later.
        numbers.emplace(names.emplace_back(name), number);
        return number;
    }

    /// By number, of which 0 is not given out. A deque never moves them, so the keys below can be views.
    std::deque<std::string> names{""};
    std::unordered_map<std::string_view, int32_t> numbers;
};

NameTable& Names() {
    static NameTable table;
    return table;
}

auto PlaceOf(auto& entries, PropertyId id) {
    return std::ranges::lower_bound(entries, id.number(), {}, &std::pair<int32_t, PropertyValue>::first);
}

}  // namespace

PropertyId::PropertyId(std::string_view name) : number_(Names().NumberOf(name)) {}

const std::string& PropertyId::name() const {
    const std::deque<std::string>& names = Names().names;
    // A negative number turns huge as a size_t and reads slot 0.
    return names[static_cast<size_t>(number_) < names.size() ? number_ : 0];
}

void PropertyBlock::Set(PropertyId id, const PropertyValue& value) {
    const auto place = PlaceOf(entries_, id);
    if (place != entries_.end() && place->first == id.number()) {
        place->second = value;
    } else {
        entries_.emplace(place, id.number(), value);
    }
}

const PropertyValue* PropertyBlock::Find(PropertyId id) const {
    const auto place = PlaceOf(entries_, id);
    return place != entries_.end() && place->first == id.number() ? &place->second : nullptr;
}

}  // namespace platform
