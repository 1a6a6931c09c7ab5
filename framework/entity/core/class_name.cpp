/*
 * Resolves a type to a readable name: the name in the platform's type registry wins, and a type
 * not found there gets its C++ name with the outer qualifiers cut off.
 */
#include "framework/entity/core/class_name.h"

#include <string_view>

#include "framework/foundation/containers/object_pool.h"
#include "platform/reflect/type.h"

namespace keln {
namespace {

/// Drops every qualifier outside template arguments: "a::b::C<d::E>" gives "C<d::E>".
std::string WithoutNamespaces(std::string_view name) {
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // Each outer "::" moves the start, so the last one wins: for "a::b::C<d::E>" `start` goes
        // 0, 3, 6, and the "::" at depth 1 is passed over.
        if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
    }
    return std::string(name.substr(start));
}

}  // namespace

std::string ClassName(const std::type_info& type) {
    if (const platform::Type* known = platform::Type::Find(type)) return known->name();
    return WithoutNamespaces(detail::TypeName(type));
}

}  // namespace keln
