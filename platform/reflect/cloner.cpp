/*
 * Copies records member by member and points their references at the new objects. `Copy` hands
 * this cloner to each stored member's copy function, which can come back to `Remap` for a
 * reference or to `Clone` for a record or value. `objects_` holds the pairs named beforehand,
 * while `records_` fills as records are met.
 */
#include "platform/reflect/cloner.h"

#include <algorithm>

namespace platform {

Ref<Object> Cloner::Remap(Ref<Object> reference) const {
    if (sorted_ != objects_.size()) {
        std::ranges::sort(objects_, {}, &std::pair<const Object*, Object*>::first);
        sorted_ = objects_.size();
    }
    // A null reference matches no pair, since `Map` takes only real objects, and comes back as it
    // is.
    const Object* original = reference.get();
    const auto found = std::ranges::lower_bound(objects_, original, {}, &std::pair<const Object*, Object*>::first);
    return found != objects_.end() && found->first == original ? found->second : reference;
}

void Cloner::Copy(const Type& type, const void* from, void* to) {
    // `upcast` gives the address of the base part, which may differ from the whole record's under
    // multiple inheritance.
    for (const Type::Base& base : type.bases()) Copy(*base.type, base.upcast(const_cast<void*>(from)), base.upcast(to));
    for (const Member& member : type.ownMembers()) {
        if (member.isStored) member.copy(member, from, to, *this);
    }
}

Value::Instance Cloner::Clone(const Value::Instance& original) {
    const Type& type = *original.type;
    if (!type.HasStoredMembers() || !type.canCreateDefault()) return original;
    if (const auto known = records_.find(original.pointer.get()); known != records_.end()) return known->second;

    // Listed before it is filled, since it may lead back to itself.
    const Value::Instance copy = *type.CreateDefault().ifInstance();
    // If A holds B and B holds A, cloning B finds A's unfinished copy here; without the entry the
    // recursion would not end.
    records_.emplace(original.pointer.get(), copy);
    Copy(type, original.pointer.get(), copy.pointer.get());
    return copy;
}

Value Cloner::Clone(const Value& original) {
    if (const auto* object = original.ifObject()) return Remap(*object);
    if (const auto* instance = original.ifInstance()) return Value(Clone(*instance));
    const auto* items = original.ifList();
    if (!items) return original;

    Value::List copies;
    for (const Value& item : *items) copies.push_back(Clone(item));
    return Value(std::move(copies));
}

}  // namespace platform
