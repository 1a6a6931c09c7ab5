/*
 * Keeps one process-wide map from a C++ type to its default interpolator, filled on first use by
 * whichever call comes first. Entries are stored as `IInterpolator`, and the typed `Get` casts
 * them back without a check, so what is registered under a type must really be an `Interpolator`
 * of that type.
 */
#include "framework/runtime/tween/interpolator_factory.h"

#include <fmt/format.h>

#include <typeindex>
#include <unordered_map>

#include "framework/foundation/containers/object_pool.h"

namespace keln::InterpolatorFactory {
namespace {

using Map = std::unordered_map<std::type_index, std::shared_ptr<IInterpolator>>;

void Put(Map& map, const std::type_info& type, std::shared_ptr<IInterpolator> interpolator) {
    // `try_emplace` leaves an existing entry untouched and reports false, so the failure is
    // noticed without a separate lookup.
    if (!map.try_emplace(type, std::move(interpolator)).second) {
        throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", ShortName(type)));
    }
}

Map& factory() {
    // The map is built completely in a local before it becomes the static one.
    static Map map = [] {
        Map made;
        Put(made, typeid(int32_t), IntInterpolator::instance());
        Put(made, typeid(float), FloatInterpolator::instance());
        Put(made, typeid(Rect), RectInterpolator::instance());
        Put(made, typeid(Color), ColorInterpolator::instance());
        Put(made, typeid(Vector2), Vector2Interpolator::instance());
        Put(made, typeid(Vector3), Vector3Interpolator::instance());
        Put(made, typeid(Vector4), Vector4Interpolator::instance());
        return made;
    }();
    return map;
}

}  // namespace

void Register(const std::type_info& type, std::shared_ptr<IInterpolator> interpolator) {
    // With null refused here, a null result of `Get` can only mean that the type has no entry.
    if (!interpolator) throw ArgumentError("Value cannot be null. (Parameter 'interpolator')");
    Put(factory(), type, std::move(interpolator));
}

std::shared_ptr<IInterpolator> Get(const std::type_info* type, bool throwOnNotFound) {
    if (!type) throw ArgumentError("You must provide a System Type value");
    const Map& map = factory();
    if (const auto found = map.find(*type); found != map.end()) return found->second;
    if (!throwOnNotFound) return nullptr;
    throw KeyNotFoundError(fmt::format("There is no default interpolator defined for type '{0}'", ShortName(*type)));
}

std::string ShortName(const std::type_info& type) {
    std::string name = detail::TypeName(type);
    // Namespaces go: messages name "Vector3", as the game's programmers write it.
    const size_t open = name.find('<');
    // The search for the last "::" stops at the template bracket, so that namespaces inside the
    // arguments do not cut the name: "a::Box<b::Item>" becomes "Box<b::Item>".
    const size_t end = open == std::string::npos ? name.size() : open;
    const size_t colon = name.rfind("::", end);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void ThrowUnassigned(const std::type_info& type) {
    throw InvalidOperationError(fmt::format("No interpolator for type '{0}' has been assigned", ShortName(type)));
}

}  // namespace keln::InterpolatorFactory
