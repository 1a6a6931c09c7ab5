#pragma once

#include <vector>

#include "platform/core/object.h"

namespace platform {

class SceneObject;

/// Whether a search takes in the inactive objects on its way. The object that it starts from always counts.
enum class Inactive { Skip, Include };

namespace detail {

enum class Reach { Self, Children, Parents };

struct ComponentVisitor {
    /// True ends the search.
    virtual bool Visit(Object& component) = 0;

protected:
    ~ComponentVisitor() = default;
};

/// True when the visitor ended the search.
bool VisitComponents(const SceneObject& start, Reach reach, Inactive inactive, ComponentVisitor& visitor);

}  // namespace detail

/// The searches that scene objects and components both offer. `T` is a component class or an interface.
///
/// The object itself is searched first, in the order in which its components were added; then its descendants, depth
/// first, or its ancestors, nearest first.
template <class Owner>
class ComponentLookup {
public:
    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(detail::Reach::Self, Inactive::Include);
    }
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(detail::Reach::Children, inactive);
    }
    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return First<T>(detail::Reach::Parents, inactive);
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(detail::Reach::Self, Inactive::Include);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(detail::Reach::Children, inactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return All<T>(detail::Reach::Parents, inactive);
    }

private:
    template <class T>
    Ref<T> First(detail::Reach reach, Inactive inactive) const {
        struct : detail::ComponentVisitor {
            bool Visit(Object& component) override { return static_cast<bool>(found = dynamic_cast<T*>(&component)); }
            Ref<T> found;
        } visitor;
        detail::VisitComponents(static_cast<const Owner*>(this)->host(), reach, inactive, visitor);
        return visitor.found;
    }

    template <class T>
    std::vector<Ref<T>> All(detail::Reach reach, Inactive inactive) const {
        struct : detail::ComponentVisitor {
            bool Visit(Object& component) override {
                if (const Ref<T> match = dynamic_cast<T*>(&component)) found.push_back(match);
                return false;
            }
            std::vector<Ref<T>> found;
        } visitor;
        detail::VisitComponents(static_cast<const Owner*>(this)->host(), reach, inactive, visitor);
        return std::move(visitor.found);
    }
};

}  // namespace platform
