/*
 * Turns registered records into JSON and back by walking their stored members through reflection.
 * Writing recurses through Write, which picks the JSON form by the declared type first and by the
 * value held second. Reading goes through a Reader made for one call: Fill visits the members,
 * Read settles nulls and wrappers, TryRead picks a way by type, and ReadRecord leads back to Fill.
 * The Reader is strict exactly when it holds a resolver. NamingFaults must surround the reading,
 * so that an exception carries the path kept in trail_.
 */
#include "platform/json/record_mapping.h"

#include <fmt/core.h>

#include <algorithm>
#include <variant>

#include "platform/core/error.h"
#include "platform/json/math_shorthand.h"

namespace platform {
namespace {

// Looks through wrappers and lists at the element, so a list of optional integers is mapped. A
// class is judged without visiting its members, which ends the recursion for a record that holds a
// list of its own type.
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

std::vector<const Member*> MappedMembers(const Value& record, bool allStored = false) {
    const Type* type = record.type();
    if (!type || !type->module()) throw ArgumentError(fmt::format("{} is not a registered record", record.Describe()));
    std::vector<const Member*> members = type->Members();
    // `allStored` lifts only the test of the type: a member that is not stored is dropped either
    // way. Strict readings pass true, so a reference member is kept for the resolver.
    std::erase_if(members,
                  [&](const Member* member) { return !member->isStored || !(allStored || IsMapped(*member->type)); });
    return members;
}

Json Write(const Value& value, const Type& type, int depth);

Json WriteRecord(const Value& record, int depth) {
    // A record that leads back to itself ends here instead of exhausting the stack. Members and
    // list items each add one level, so a record inside a list of the outermost record stands at
    // depth 2.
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
    // These three tests come before any look at the value, because a null text or list has its own
    // JSON form; further down, a null becomes a JSON null.
    if (type.kind() == TypeKind::Optional) return Write(value, *type.element(), depth);
    if (type.kind() == TypeKind::String) return FromValue<std::string>(value);
    if (type.kind() == TypeKind::List) return WriteList(value, *type.element(), depth);
    if (const bool* flag = value.ifBool()) return *flag;
    if (const int64_t* integer = value.ifInteger()) return *integer;
    // The value holds a float as a double, where 0.1f reads 0.10000000149. A member declared float
    // is narrowed again, so Json receives the float itself.
    if (const double* number = value.ifFloat())
        return &type == &TypeOf<float>() ? Json(static_cast<float>(*number)) : Json(*number);
    return value.isNull() ? Json(nullptr) : WriteRecord(value, depth);
}

/// What stands in a list for an item that cannot be read.
Value EmptyValue(const Type& type) {
    // Only a null item leads here, as one of the wrong kind throws in Read. Leniently, [1, null,
    // 3] becomes 1, 0, 3 in a list of integers, and later items keep their index.
    if (type.kind() == TypeKind::Class) return type.CreateDefault();
    if (type.FitOf({}) != Fit::None) return {};
    return type.kind() == TypeKind::Bool ? Value(false) : Value(0);
}

Value ExactScalar(const Json& json, const Type& type) {
    Value value;
    if (json.isBool()) value = json.AsBool();
    if (json.isText()) value = json.AsText();
    if (json.isNumber()) value = json.kind() == Json::Kind::Integer ? Value(json.AsInt64()) : Value(json.AsDouble());
    return type.FitOf(value) != Fit::None ? value : Value();
}

std::string Describe(const Json& json) {
    if (json.isArray()) return fmt::format("a list of {}", json.size());
    return json.isObject() ? "an object" : json.ToString();
}

/// One reading of JSON into records. Both refuse a value of another kind than its member's; a strict one also refuses
/// unknown keys and nulls, reads short forms and resolves references.
class Reader {
public:
    Reader() = default;
    explicit Reader(const ReferenceResolver& resolve) : resolve_(&resolve) {}

    // Goes by members and not by keys, so setters run in registration order whatever the order of
    // the JSON.
    void Fill(const Value& record, const Json& object) {
        const std::vector<const Member*> members = MappedMembers(record, isStrict());
        if (isStrict()) RefuseUnknownKeys(record, members, object);
        for (const Member* member : members) FillMember(record, *member, object[member->name]);
    }

    /// Names in what `action` throws the member that was being read.
    template <class Function>
    auto NamingFaults(Function action) {
        try {
            return action();
        } catch (const std::exception& fault) {
            // The trail still holds the steps down to the fault, since an exception skips the
            // pops. It is empty for an unknown key of the outermost object.
            throw FormatError(trail_.empty() ? fault.what() : fmt::format("{}: {}", Place(), fault.what()));
        }
    }

    Value ReadKey(const Json& object, std::string_view key, const Type& type) {
        Enter(key);
        return Read(object[key], type, {});
    }

private:
    /// A member's name or an item's index.
    using Step = std::variant<std::string_view, size_t>;

    bool isStrict() const { return resolve_ != nullptr; }

    void Enter(Step step) {
        // At most kMaxDepth - 1 steps fit, which bounds the recursion of the reading. The refused
        // step is not pushed, so the message names the place around it.
        if (trail_.size() + 1 >= Json::kMaxDepth) throw FormatError("The JSON is nested too deeply");
        trail_.push_back(step);
    }

    std::string Place() const {
        std::string place;
        for (const Step& step : trail_) {
            const auto* name = std::get_if<std::string_view>(&step);
            place +=
                name ? (place.empty() ? "" : ".") + std::string(*name) : fmt::format("[{}]", std::get<size_t>(step));
        }
        return place;
    }

    static void RefuseUnknownKeys(const Value& record, const std::vector<const Member*>& members, const Json& object) {
        for (const auto& [key, value] : object.members()) {
            if (std::ranges::find(members, key, &Member::name) == members.end())
                throw FormatError(fmt::format("{} has no stored field {}", record.Describe(), key));
        }
    }

    void FillMember(const Value& record, const Member& member, const Json& json) {
        if (json.isMissing()) return;
        Enter(member.name);
        // Only an object is read over the present value, so keys it lacks leave a nested record's
        // members alone. A list or a short form replaces the old value.
        const Value value = Read(json, *member.type, json.isObject() ? member.Get(record) : Value());
        // A null that gets this far is set in a strict reading and leaves the member as it was in
        // a lenient one.
        if (isStrict() || !value.isNull()) member.Set(record, value);
        trail_.pop_back();
    }

    /// A record is read over `present`, if there is one. Null for a null.
    Value Read(const Json& json, const Type& type, const Value& present) {
        const bool wraps = type.kind() == TypeKind::Optional || type.kind() == TypeKind::Shared;
        // A strict null passes for an optional, shared or reference type; for an integer it goes
        // on to TryRead, comes back null and throws below.
        if (json.isNull() && (wraps || type.kind() == TypeKind::Reference || !isStrict())) return {};
        if (wraps) return Read(json, *type.element(), present);

        const Value value = TryRead(json, type, present);
        if (value.isNull()) throw FormatError(fmt::format("Expected {}, got {}", type.name(), Describe(json)));
        return value;
    }

    Value TryRead(const Json& json, const Type& type, const Value& present) {
        switch (type.kind()) {
            case TypeKind::Class:
                return ReadRecord(json, type, present);
            case TypeKind::List:
                return json.isArray() ? ReadList(json, *type.element()) : Value();
            case TypeKind::Reference:
                return isStrict() && json.isText() ? (*resolve_)(json.AsText(), *type.element()) : nullptr;
            default:
                return ExactScalar(json, type);
        }
    }

    Value ReadRecord(const Json& json, const Type& type, const Value& present) {
        if (!IsMapped(type)) return {};
        if (!json.isObject()) return isStrict() ? ReadShortForm(json, type) : Value();
        const Value record = present.isNull() ? type.CreateDefault() : present;
        Fill(record, json);
        return record;
    }

    /// Besides the forms of particular types, any record may be a list of all its members.
    Value ReadShortForm(const Json& json, const Type& type) {
        if (Value special = ReadMathShorthand(json, type); !special.isNull()) return special;
        const Value record = type.CreateDefault();
        const std::vector<const Member*> members = MappedMembers(record, true);
        if (!json.isArray() || json.size() != members.size()) return {};
        // FillMember enters the member's name, so a fault reads "position.y" and not
        // "position[1]". With three stored members, [1, 2, 3] gets here, while [1, 2] has returned
        // null above.
        for (size_t index = 0; index < members.size(); ++index) FillMember(record, *members[index], json[index]);
        return record;
    }

    Value ReadList(const Json& json, const Type& itemType) {
        Value::List items;
        for (const Json& item : json.items()) {
            Enter(items.size());
            Value value = Read(item, itemType, {});
            items.push_back(value.isNull() ? EmptyValue(itemType) : std::move(value));
            trail_.pop_back();
        }
        return Value(std::move(items));
    }

    const ReferenceResolver* resolve_ = nullptr;
    /// The way to the value being read. An exception leaves it as it is.
    std::vector<Step> trail_;
};

// Guards the outermost record, which accepts no short form even in a strict reading. Nested
// records are checked in ReadRecord.
void RequireObject(const Value& record, const Json& json) {
    if (!json.isObject()) throw FormatError(fmt::format("A {} must be a JSON object", record.Describe()));
}

}  // namespace

Json RecordToJson(const Value& record) { return WriteRecord(record, 0); }

void FillRecord(const Value& record, const Json& json) {
    RequireObject(record, json);
    Reader reader;
    reader.NamingFaults([&] { reader.Fill(record, json); });
}

void FillRecordStrictly(const Value& record, const Json& json, const ReferenceResolver& resolve) {
    RequireObject(record, json);
    Reader reader(resolve);
    reader.NamingFaults([&] { reader.Fill(record, json); });
}

Value ReadStrictly(const Json& object, std::string_view key, const Type& type, const ReferenceResolver& resolve) {
    Reader reader(resolve);
    return reader.NamingFaults([&] { return reader.ReadKey(object, key, type); });
}

}  // namespace platform
