#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reflect/type.h"

namespace platform {

/// Copies stored members for one `Instantiate`, pointing references at the copies. Main thread only.
///
/// A reference to an object that is not being copied is kept. A record with stored members, held by value or by
/// `shared_ptr`, is rebuilt from them, just as loading it from a file would; one without is copied or shared whole.
class Cloner {
public:
    /// Name every pair before the first `Copy` or `Remap`.
    void Map(const Object& original, Object& copy) { objects_.emplace_back(&original, &copy); }
    Ref<Object> Remap(Ref<Object> reference) const;

    /// Both pointers are to a `type`.
    void Copy(const Type& type, const void* from, void* to);
    /// Two holders of one shared record get one copy between them.
    Value::Instance Clone(const Value::Instance& original);
    Value Clone(const Value& original);

private:
    // Sorted by the original at the first look-up. A template of a hundred objects maps several hundred, and a hash
    // node for each was a third of the allocations that copying it made.
    mutable std::vector<std::pair<const Object*, Object*>> objects_;
    mutable size_t sorted_ = 0;
    std::unordered_map<const void*, Value::Instance> records_;
};

}  // namespace platform
