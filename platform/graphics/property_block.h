#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/graphics/texture.h"
#include "platform/math/matrix.h"

namespace platform {

/// Names a shader property, by its text or by the number that stands for that text while the process runs. Going by
/// the text costs a look-up, so keep the id of a property that is set often. Main thread only.
class PropertyId {
public:
    PropertyId(std::string_view name);
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    constexpr PropertyId(int32_t number) : number_(number) {}

    /// Positive for every name.
    constexpr int32_t number() const { return number_; }
    /// Empty for a number that stands for none.
    const std::string& name() const;

    bool operator==(const PropertyId&) const = default;

private:
    int32_t number_;
};

/// "_MainTex", "_AlphaTex" and "_Color".
inline constexpr PropertyId kMainTextureProperty = 1;
inline constexpr PropertyId kAlphaTextureProperty = 2;
inline constexpr PropertyId kColorProperty = 3;

/// An integer is held as a float, and a colour as a vector.
using PropertyValue = std::variant<float, Vector4, Matrix4x4, Ref<Texture>>;

/// Values of shader properties. A material has some, and a renderer may lay others over them. A plain value that keeps
/// its memory when cleared or assigned to.
///
/// A property that is not there, or is of another kind, reads as zero, no texture or the identity matrix.
class PropertyBlock {
public:
    virtual ~PropertyBlock() = default;

    void SetFloat(PropertyId id, float value) { Set(id, value); }
    void SetInt(PropertyId id, int32_t value) { Set(id, static_cast<float>(value)); }
    void SetVector(PropertyId id, Vector4 value) { Set(id, value); }
    void SetColor(PropertyId id, Color value) { Set(id, value.ToVector4()); }
    void SetMatrix(PropertyId id, const Matrix4x4& value) { Set(id, value); }
    void SetTexture(PropertyId id, Ref<Texture> value) { Set(id, value); }
    void Set(PropertyId id, const PropertyValue& value);

    float GetFloat(PropertyId id) const { return Get<float>(id); }
    int32_t GetInt(PropertyId id) const { return SaturatingCast<int32_t>(GetFloat(id)); }
    Vector4 GetVector(PropertyId id) const { return Get<Vector4>(id); }
    Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
    Matrix4x4 GetMatrix(PropertyId id) const { return Get<Matrix4x4>(id); }
    Ref<Texture> GetTexture(PropertyId id) const { return Get<Ref<Texture>>(id); }
    /// Null when it is not there. Good until the next change.
    virtual const PropertyValue* Find(PropertyId id) const;

    bool isEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    bool HasSameValues(const PropertyBlock& other) const { return entries_ == other.entries_; }

private:
    template <class T>
    T Get(PropertyId id) const {
        const T* value = std::get_if<T>(Find(id));
        return value ? *value : T();
    }

    /// In rising order of their ids.
    std::vector<std::pair<int32_t, PropertyValue>> entries_;
};

}  // namespace platform
