#pragma once

#include <type_traits>

#include "framework/foundation/value_field.h"

namespace keln {

/// A value field that a class can implement beside one of another value type: C++ cannot override two `GetValue`s
/// that differ only in their result, so each form forwards to an overload told apart by its tag.
template <class T>
class ValueFieldOf : public IValueField<T> {
public:
    void SetValue(T value) final { SetFieldValue(value); }
    T GetValue() const final { return GetFieldValue(std::type_identity<T>()); }

protected:
    ~ValueFieldOf() = default;
    virtual void SetFieldValue(T value) = 0;
    virtual T GetFieldValue(std::type_identity<T>) const = 0;
};

}  // namespace keln
