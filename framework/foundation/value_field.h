#pragma once

namespace keln {

template <class... T>
class IValueField;

/// How script code sets and reads the value of a widget, one form per value type. Widgets of the UI layer implement
/// it; code below that layer only calls it. Main thread only.
template <class T>
class IValueField<T> {
public:
    /// Marks the widget for redrawing when the value changes. Reports no failure.
    virtual void SetValue(T value) = 0;
    /// The value last set.
    virtual T GetValue() const = 0;

protected:
    ~IValueField() = default;
};

/// The keyed form.
template <class K, class T>
class IValueField<K, T> {
public:
    virtual void SetValue(K key, T value) = 0;
    virtual T GetValue(K key) const = 0;

protected:
    ~IValueField() = default;
};

}  // namespace keln
