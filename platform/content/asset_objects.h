#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace platform {

class Type;

/// The objects made from one entry, by name; the main ones have the empty name. Main thread only.
class AssetObjects {
public:
    void Add(std::string name, Ref<Object> object) { objects_.emplace(std::move(name), object); }

    /// The object of that name and type, or null. A scene object also stands for its components. Of several main
    /// objects the first is taken; several under another name are a `FormatError`.
    Ref<Object> Find(std::string_view name, const Type& type) const;
    /// Whether a main object, or one of that name, has been destroyed.
    bool HasLost(std::string_view name) const;

    void DestroyAll();

private:
    std::multimap<std::string, Ref<Object>, std::less<>> objects_;
};

}  // namespace platform
