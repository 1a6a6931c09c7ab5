/*
 * Holds the parts of the blackboard that need no template: unsetting cells and raising type
 * mismatches. Unsetting leaves the cell in the map, which is how a key keeps its type.
 */
#include "framework/entity/machine/blackboard.h"

#include <fmt/format.h>

#include "framework/entity/core/class_name.h"
#include "framework/foundation/containers/object_pool.h"
#include "platform/core/error.h"

namespace keln {

std::string detail::CellTypeName(const std::type_info& type) { return ClassName(type); }

void Blackboard::Mismatch(int64_t key, const ICache& cell, const std::type_info& wanted, bool setting) {
    if (setting) throw Error(fmt::format("black board {0} must be typeof {1} ", key, cell.typeName()));
    // The cell prints with its wrapper, as "ValueC<int>", the wanted type as its bare name.
    throw Error(fmt::format("black board [{0}] {1} is not typeof {2} ", key, cell.ToString(), ClassName(wanted)));
}

void Blackboard::Remove(int64_t key) {
    const auto found = _cells.find(key);
    if (found != _cells.end()) found->second->Clear();
}

void Blackboard::Clear() {
    for (auto& [key, cell] : _cells) cell->Clear();
}

}  // namespace keln
