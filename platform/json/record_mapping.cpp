#include "platform/json/record_mapping.h"

#include <fmt/core.h>

#include "platform/core/error.h"

namespace platform {
namespace {

bool IsMapped(const Type& type) {
    switch (type.kind()) {
        case TypeKind::Bool:
        case TypeKind::Integer:
        case TypeKind::Float:
        case TypeKind::String:
        case TypeKind::Enum:
            return true;
        case TypeKind::Class:
            return type.module() && type.canCreateDefault() && !type.isEngineObject();
        case TypeKind::Shared:
        case TypeKind::Optional:
        case TypeKind::List:
            return IsMapped(*type.element());
        default:
            return false;
    }
}

std::vector<const Member*> MappedMembers(const Value& record) {
    const Type* type = record.type();
    if (!type || !type->module()) throw ArgumentError(fmt::format("{} is not a registered record", record.Describe()));
    std::vector<const Member*> members = type->Members();
    std::erase_if(members, [](const Member* member) { return !member->isStored || !IsMapped(*member->type); });
    return members;
}

Json Write(const Value& value, const Type& type, int depth);

Json WriteRecord(const Value& record, int depth) {
    if (depth >= Json::kMaxDepth)
        throw InvalidOperationError(fmt::format("{} is nested too deeply", record.Describe()));
    Json object = Json::Object();
    for (const Member* member : MappedMembers(record))
        object.Set(member->name, Write(member->Get(record), *member->type, depth + 1));
    return object;
}

Json WriteList(const Value& list, const Type& itemType, int depth) {
    Json array = Json::Array();
    if (list.isNull()) return array;
    for (const Value& item : *list.ifList()) array.Add(Write(item, itemType, depth + 1));
    return array;
}

Json Write(const Value& value, const Type& type, int depth) {
    if (type.kind() == TypeKind::Optional) return Write(value, *type.element(), depth);
    if (type.kind() == TypeKind::String) return FromValue<std::string>(value);
    if (type.kind() == TypeKind::List) return WriteList(value, *type.element(), depth);
    if (const bool* flag = value.ifBool()) return *flag;
    if (const int64_t* integer = value.ifInteger()) return *integer;
    if (const double* number = value.ifFloat())
        return &type == &TypeOf<float>() ? Json(static_cast<float>(*number)) : Json(*number);
    return value.isNull() ? Json(nullptr) : WriteRecord(value, depth);
}

/// What stands in a list for an item that cannot be read.
Value EmptyValue(const Type& type) {
    if (type.kind() == TypeKind::Class) return type.CreateDefault();
    if (type.FitOf({}) != Fit::None) return {};
    return type.kind() == TypeKind::Bool ? Value(false) : Value(0);
}

Value ReadScalar(const Json& json, const Type& type) {
    if (!json.isBool() && !json.isNumber() && !json.isText()) return {};
    if (type.kind() == TypeKind::Bool) return json.AsBool();
    if (type.kind() == TypeKind::Float) return json.AsDouble();
    if (type.kind() == TypeKind::String) return json.AsText();
    if (type.kind() == TypeKind::Enum && type.ParseEnum(json.AsText())) return json.AsText();
    const Value integer = json.AsInt64();
    return type.FitOf(integer) != Fit::None ? integer : Value();
}

void Fill(const Value& record, const Json& object, int depth);

/// Null when `json` holds nothing for that type. A record is read over `present`, if there is one.
Value Read(const Json& json, const Type& type, const Value& present, int depth) {
    if (depth >= Json::kMaxDepth) throw FormatError("The JSON is nested too deeply");
    switch (type.kind()) {
        case TypeKind::Optional:
        case TypeKind::Shared:
            return Read(json, *type.element(), present, depth);
        case TypeKind::Class: {
            if (!json.isObject()) return {};
            const Value record = present.isNull() ? type.CreateDefault() : present;
            Fill(record, json, depth);
            return record;
        }
        case TypeKind::List: {
            if (!json.isArray()) return {};
            Value::List items;
            for (const Json& item : json.items()) {
                Value value = Read(item, *type.element(), {}, depth + 1);
                items.push_back(value.isNull() ? EmptyValue(*type.element()) : std::move(value));
            }
            return Value(std::move(items));
        }
        default:
            return ReadScalar(json, type);
    }
}

void Fill(const Value& record, const Json& object, int depth) {
    for (const Member* member : MappedMembers(record)) {
        const Json json = object[member->name];
        const Value value = Read(json, *member->type, json.isObject() ? member->Get(record) : Value(), depth + 1);
        if (!value.isNull()) member->Set(record, value);
    }
}

}  // namespace

Json RecordToJson(const Value& record) { return WriteRecord(record, 0); }

void FillRecord(const Value& record, const Json& json) {
    if (!json.isObject()) throw FormatError(fmt::format("A {} must be a JSON object", record.Describe()));
    Fill(record, json, 0);
}

}  // namespace platform
