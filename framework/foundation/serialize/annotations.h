#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/vocabulary.h"

// Values that the authoring side attaches to stored fields and types: asset pickers, flag sets, labels and tips,
// sheets, component ids and type filters. The running client only declares them; nothing here has behaviour.

namespace platform {
class Type;
}

namespace keln {

/// The base of every annotation.
struct Annotation {
    virtual ~Annotation() = default;
};

/// The base of the annotations that say how the editor draws a field.
struct FieldAnnotation : Annotation {};

/// Marks what the exporter leaves out of the server's data.
struct DontExportServerAttribute : Annotation {};

/// Marks a value type that is stored as one structure.
struct SerializeStructAttribute : Annotation {};

struct LangImageAttribute : FieldAnnotation {};

/// The base of the field annotations that carry one label and nothing else.
struct LabelledAnnotation : FieldAnnotation {
    LabelledAnnotation() = default;
    explicit LabelledAnnotation(std::string label) : label_(std::move(label)) {}
    const std::string& label() const { return label_; }

private:
    std::string label_;
};

struct EnumFlagAttribute : LabelledAnnotation {
    using LabelledAnnotation::LabelledAnnotation;
};

struct EnumDescriptorAttribute : LabelledAnnotation {
    using LabelledAnnotation::LabelledAnnotation;
};

struct LayerTypeAttribute : LabelledAnnotation {
    using LabelledAnnotation::LabelledAnnotation;
};

struct PropertyDescriptorAttribute : FieldAnnotation {
    explicit PropertyDescriptorAttribute(std::string chn, std::string t = {})
        : label_(std::move(chn)), tips_(std::move(t)) {}
    const std::string& label() const { return label_; }
    const std::string& tips() const { return tips_; }

private:
    std::string label_;
    std::string tips_;
};

struct ExcelAttribute : FieldAnnotation {
    explicit ExcelAttribute(std::string name, std::string title = {})
        : label(std::move(title)), sheet_(std::move(name)) {}
    const std::string& sheet() const { return sheet_; }

    std::string label;

private:
    std::string sheet_;
};

struct ComponentGUIDAttribute : FieldAnnotation {
    enum class Mode : int32_t { Long = 0, String = 1 };

    ComponentGUIDAttribute() = default;
    explicit ComponentGUIDAttribute(Mode m) : mode_(m) {}
    Mode mode() const { return mode_; }

    bool canReset = true;

private:
    Mode mode_ = Mode::Long;
};

struct AssetAttribute : FieldAnnotation {
    explicit AssetAttribute(std::string extension, std::string labelName = {})
        : ext_(std::move(extension)), label_(std::move(labelName)) {}
    AssetAttribute(const Type* t, std::string extension, std::string labelName = {})
        : ext_(std::move(extension)), label_(std::move(labelName)), type_(t) {}
    const std::string& ext() const { return ext_; }
    const std::string& label() const { return label_; }
    /// Null when none is named.
    const Type* type() const { return type_; }

private:
    std::string ext_;
    std::string label_;
    const Type* type_ = nullptr;
};

struct AssetPtrAttribute : FieldAnnotation {
    AssetPtrAttribute() = default;
    explicit AssetPtrAttribute(const Type* type, std::string label = {}) : label(std::move(label)), type(type) {}

    std::vector<std::string> extensions;
    std::vector<std::string> folders;
    std::string label;
    const Type* type = nullptr;
    bool ignorable = false;
};

struct TypeLimiteAttribute : FieldAnnotation {
    explicit TypeLimiteAttribute(const Type* type) : baseType_(type), limites_{type} {}
    TypeLimiteAttribute(const Type* type, std::vector<const Type*> limteTypes, std::string title = {})
        : baseType_(type), limites_(std::move(limteTypes)), label_(std::move(title)) {}
    const Type* baseType() const { return baseType_; }
    const std::vector<const Type*>& limites() const { return limites_; }
    const std::string& label() const { return label_; }

private:
    const Type* baseType_;
    std::vector<const Type*> limites_;
    std::string label_;
};

struct LabelAttribute : FieldAnnotation {
    explicit LabelAttribute(std::string str, std::string tip = {}) : content(std::move(str)), tips(std::move(tip)) {}

    std::string content;
    std::string tips;
};

}  // namespace keln
