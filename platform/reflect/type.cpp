/*
 * Keeps the process-wide table of types and answers questions about them: lookup, inheritance,
 * members, overloads and enum names. Intern creates an entry with a shape but no module;
 * registration fills in the bases, members and constants that the other queries walk. Unregister
 * empties an entry but leaves it in the table, so pointers to it stay valid. The walks over bases
 * and members take no lock, so registration has to be finished before other threads use them.
 */
#include "platform/reflect/type.h"

#include <fmt/core.h>

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/core/error.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"

namespace platform {
namespace {

// The mutex guards both containers and the awaitsNewShape_ flag of the entries. Each Type sits
// behind a unique_ptr, so a rehash of the map does not move it.
struct TypeTable {
    std::mutex mutex;
    // Keyed by std::type_index, which is equal across libraries where the address of a template's static is not.
    std::unordered_map<std::type_index, std::unique_ptr<Type>> types;
    /// In the order in which they got their shapes.
    std::vector<Type*> shaped;
};

TypeTable& GetTable() {
    // Never freed: values in other static state point at their types until the process ends.
    static auto& table = *new TypeTable;
    return table;
}

template <class T>
void AppendMissing(std::vector<T>& list, const std::vector<T>& more) {
    // An interface can be inherited along two roads.
    for (const T& item : more) {
        if (std::ranges::find(list, item) == list.end()) list.push_back(item);
    }
}

std::string_view WithoutBlanks(std::string_view text) {
    // For a text of blanks only, the search gives npos, which min cuts to the size, so everything
    // is removed. The next line then adds 1 to npos, gets 0 and returns an empty text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

Type& Type::Intern(const std::type_info& type, const TypeShape& shape) {
    const std::lock_guard lock(GetTable().mutex);
    // The subscript inserts a null entry on the first mention of a type, which is what the next
    // test looks for.
    std::unique_ptr<Type>& entry = GetTable().types[type];
    if (!entry) {
        entry.reset(new Type(CppName(type), shape));
        GetTable().shaped.push_back(entry.get());
    } else if (std::exchange(entry->awaitsNewShape_, false)) {
        // Replaced in place, so the address that others hold stays good. For a known type without
        // the flag, the shape passed in is ignored.
        entry->shape_ = shape;
        GetTable().shaped.push_back(entry.get());
    }
    return *entry;
}

size_t Type::ShapeCount() {
    const std::lock_guard lock(GetTable().mutex);
    return GetTable().shaped.size();
}

void Type::DistrustShapesSince(size_t shapeCount) {
    const std::lock_guard lock(GetTable().mutex);
    // A type that was given a new shape is in the list a second time, so a count taken before that
    // still covers it.
    for (Type* type : std::span(GetTable().shaped).subspan(shapeCount)) type->awaitsNewShape_ = true;
}

void Type::Unregister() {
    const std::lock_guard lock(GetTable().mutex);
    // The lookup by C++ type tests module_ under the same lock, so from here on it no longer finds
    // this type.
    module_ = nullptr;
    attributes_.clear();
    bases_.clear();
    members_.clear();
    methods_.clear();
    constructors_.clear();
    constants_.clear();
}

const Type* Type::Find(const std::type_info& type) {
    const std::lock_guard lock(GetTable().mutex);
    const auto entry = GetTable().types.find(type);
    // An entry that was only mentioned through TypeOf has no module and counts as not found.
    return entry != GetTable().types.end() && entry->second->module_ ? entry->second.get() : nullptr;
}

const Type* Type::Find(std::string_view fullName) {
    for (const Module* module : Module::All()) {
        if (const Type* type = module->FindType(fullName)) return type;
    }
    return nullptr;
}

const Type& Type::Of(const Object& object) {
    if (const Type* exact = Find(typeid(object))) return *exact;
    const Type* nearest = &TypeOf<Object>();
    for (const Module* module : Module::All()) {
        for (const Type* type : module->types()) {
            // A candidate must derive from the best one so far, so the order of types does not
            // matter along one line of descent: if Door comes before its base Behaviour, Door is
            // taken and Behaviour then fails the test.
            if (type->isEngineObject() && type->Is(*nearest) && type->FromObject(const_cast<Object&>(object)))
                nearest = type;
        }
    }
    return *nearest;
}

std::string Type::name() const {
    switch (kind()) {
        case TypeKind::Any:
            return "any";
        case TypeKind::String:
            return "string";
        case TypeKind::Function:
            return "function";
        case TypeKind::Tuple:
            return "tuple";
        case TypeKind::Script:
            return "table";
        case TypeKind::List:
            return element()->name() + "[]";
        case TypeKind::Optional:
            return element()->name() + "?";
        case TypeKind::Reference:
        case TypeKind::Shared:
            return element()->name();
        default:
            // "game.Door" gives "Door". Without a dot, rfind gives npos, adding 1 wraps to 0, and
            // the whole name is kept.
            return module_ ? fullName_.substr(fullName_.rfind('.') + 1) : fullName_;
    }
}

Fit Type::FitOf(const Value& value) const {
    if (!NeedsConversion(value)) return DirectFitOf(value);
    const TypeKind wanted = kind() == TypeKind::Optional ? element()->kind() : kind();
    // Spares the commonest overloads the cost of an exception.
    if (wanted == TypeKind::Bool || wanted == TypeKind::Integer || wanted == TypeKind::Float ||
        wanted == TypeKind::String || wanted == TypeKind::Enum) {
        return Fit::None;
    }
    // The conversion is run just to see whether it throws, and its result is dropped. Exceptions
    // other than ConversionError reach the caller.
    try {
        (*value.ifScript())->ConvertTo(*this);
        return Fit::Loose;
    } catch (const ConversionError&) {
        return Fit::None;
    }
}

bool Type::Is(const Type& other) const {
    return this == &other || std::ranges::any_of(bases_, [&](const Base& base) { return base.type->Is(other); });
}

void* Type::Upcast(void* instance, const Type& base) const {
    if (this == &base) return instance;
    for (const Base& direct : bases_) {
        // Each step goes through the base's own upcast, because with several bases the address can
        // shift. A null from one branch sends the search on to the next base.
        if (void* found = direct.type->Upcast(direct.upcast(instance), base)) return found;
    }
    return nullptr;
}

std::vector<const Member*> Type::Members() const {
    std::vector<const Member*> found;
    // Repeats are recognised by address: a base reached twice adds its members once, but an own
    // member and an inherited one of the same name are both listed.
    for (const Base& base : bases_) AppendMissing(found, base.type->Members());
    for (const Member& member : members_) found.push_back(&member);
    return found;
}

bool Type::HasStoredMembers() const {
    return std::ranges::any_of(members_, &Member::isStored) ||
           std::ranges::any_of(bases_, [](const Base& base) { return base.type->HasStoredMembers(); });
}

const Member* Type::FindMember(std::string_view name) const {
    if (const auto own = std::ranges::find(members_, name, &Member::name); own != members_.end()) return &*own;
    // Depth first: the earliest registered base that has the name at any depth wins.
    for (const Base& base : bases_) {
        if (const Member* inherited = base.type->FindMember(name)) return inherited;
    }
    return nullptr;
}

std::vector<const Method*> Type::FindMethods(std::string_view name) const {
    std::vector<const Method*> found;
    for (const Method& method : methods_) {
        if (method.name == name) found.push_back(&method);
    }
    // Own overloads do not hide inherited ones; Invoke receives both.
    for (const Base& base : bases_) AppendMissing(found, base.type->FindMethods(name));
    return found;
}

Value Type::Call(std::string_view method, const Value& self, std::span<const Value> arguments) const {
    const std::vector<const Method*> overloads = FindMethods(method);
    if (overloads.empty()) throw ArgumentError(fmt::format("{} has no method {}", fullName_, method));
    return Invoke(overloads, self, arguments);
}

Value Type::Construct(std::span<const Value> arguments) const {
    if (constructors_.empty()) throw InvalidOperationError(fmt::format("{} has no constructor", fullName_));
    std::vector<const Method*> overloads;
    for (const Method& constructor : constructors_) overloads.push_back(&constructor);
    return Invoke(overloads, {}, arguments);
}

Value Type::CreateDefault() const {
    if (!canCreateDefault()) throw InvalidOperationError(fmt::format("{} has no default constructor", fullName_));
    return shape_.createDefault();
}

std::string Type::EnumName(int64_t value) const {
    if (const auto exact = std::ranges::find(constants_, value, &EnumConstant::value); exact != constants_.end()) {
        return exact->name;
    }
    // Constants are sorted by value. The larger go first, so that a name for several bits is preferred.
    std::string names;
    int64_t left = value;
    for (auto constant = constants_.rbegin(); isFlags_ && constant != constants_.rend(); ++constant) {
        // Zero would match any value, so it is skipped; other constants need all their bits still
        // left. With Read = 1, Write = 2, All = 3 and Lock = 4, the value 7 takes Lock, then All,
        // and gives "All, Lock".
        if (constant->value == 0 || (left & constant->value) != constant->value) continue;
        left &= ~constant->value;
        names = names.empty() ? constant->name : constant->name + ", " + names;
    }
    // Bits that no constant covers discard the names: 12 with those constants leaves 8 and gives
    // "12".
    return left == 0 && !names.empty() ? names : std::to_string(value);
}

std::optional<int64_t> Type::ParseEnum(std::string_view names) const {
    int64_t value = 0;
    // The <= lets an empty text, or the empty part after a last comma, be looked up as a name too.
    // For flags, "Read, Write" gives 1 | 2 = 3, then start passes the size and the loop ends.
    for (size_t start = 0; start <= names.size();) {
        const size_t end = isFlags_ ? std::min(names.find(',', start), names.size()) : names.size();
        const EnumConstant* constant = FindConstant(WithoutBlanks(names.substr(start, end - start)));
        if (!constant) return std::nullopt;
        value |= constant->value;
        start = end + 1;
    }
    return value;
}

const Type::EnumConstant* Type::FindConstant(std::string_view name) const {
    const auto found = std::ranges::find(constants_, name, &EnumConstant::name);
    return found != constants_.end() ? &*found : nullptr;
}

}  // namespace platform
