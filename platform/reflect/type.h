#pragma once

#include <any>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/reflect/member.h"

namespace platform {

class Module;

enum class TypeKind : uint8_t {
    Void,
    Any,  ///< `Value` itself
    Bool,
    Integer,
    Float,
    String,  ///< also `Bytes`
    Enum,
    Class,      ///< a record, an interface or an engine object
    Reference,  ///< `Ref<T>` or `T*`
    Shared,     ///< `std::shared_ptr<T>`
    Optional,
    List,      ///< `std::vector<T>`
    Tuple,     ///< several results at once
    Function,  ///< a `Delegate`
    Static,    ///< a namespace that scripts see as a class of static members
    Script,    ///< a script's table, held as it is
};

/// What the compiler knows of a type. Filled in by `TypeOf`.
struct TypeShape {
    TypeKind kind = TypeKind::Static;
    const Type* element = nullptr;
    bool isEngineObject = false;
    Fit (*fit)(const Value&) = nullptr;
    Value (*createDefault)() = nullptr;
    void* (*fromObject)(Object*) = nullptr;
};

/// One C++ type as scripts, templates and reports see it.
///
/// There is exactly one per type in the process, whichever library asks, so types compare by address; it is never
/// freed. It exists from its first mention (`TypeOf`) and gets its name and members when it is registered
/// (registration.h), which happens on the main thread. After that any thread may read it.
class Type {
public:
    struct Base {
        const Type* type;
        void* (*upcast)(void* derived);
    };
    struct EnumConstant {
        std::string name;
        int64_t value;
    };

    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// The first type of that dotted name, in the order of the modules, or null.
    static const Type* Find(std::string_view fullName);
    /// Null unless the type is registered.
    static const Type* Find(const std::type_info& type);
    /// The object's class or, when that is not registered, the nearest base that is.
    static const Type& Of(const Object& object);

    /// "keln.assetdb.AssetDB". The C++ name until it is registered.
    const std::string& fullName() const { return fullName_; }
    /// "AssetDB".
    std::string name() const;
    /// Null until it is registered.
    const Module* module() const { return module_; }
    TypeKind kind() const { return shape_.kind; }
    /// The `T` of a reference, shared pointer, optional or list; otherwise null.
    const Type* element() const { return shape_.element; }
    bool isEngineObject() const { return shape_.isEngineObject; }
    /// Lets a newer class from a code module take the place of an older one. 0 unless declared.
    /// A value of type `A` that the type was registered with (an attribute it declares), or null.
    template <class A>
    const A* attribute() const {
        for (const auto& [key, value] : attributes_) {
            if (key == typeid(A)) return std::any_cast<A>(&value);
        }
        return nullptr;
    }

    /// A script's table fits loosely whatever it can be converted to.
    Fit FitOf(const Value& value) const;
    /// True for a script's value that has to be converted to become one of these.
    bool NeedsConversion(const Value& value) const { return value.ifScript() && DirectFitOf(value) == Fit::None; }

    /// Direct bases and interfaces.
    std::span<const Base> bases() const { return bases_; }
    /// True for the type itself and for its registered bases at any depth.
    bool Is(const Type& other) const;
    /// From the address of one of these to that of its `base`. Null when that is no base.
    void* Upcast(void* instance, const Type& base) const;
    /// The address of the engine object as one of these. Null when it is not one.
    void* FromObject(Object& object) const { return shape_.fromObject ? shape_.fromObject(&object) : nullptr; }

    /// Those declared by this type itself, in order of registration.
    const std::deque<Member>& ownMembers() const { return members_; }
    /// Inherited ones too, those of bases first.
    std::vector<const Member*> Members() const;
    bool HasStoredMembers() const;
    /// A type's own member hides an inherited one. Null when there is none.
    const Member* FindMember(std::string_view name) const;
    /// Those declared by this type itself, overloads one by one, in order of registration.
    const std::deque<Method>& ownMethods() const { return methods_; }
    const std::deque<Method>& constructors() const { return constructors_; }
    /// All overloads, the type's own before the inherited ones.
    std::vector<const Method*> FindMethods(std::string_view name) const;

    /// `FindMethods` and `Invoke` in one. Throws `ArgumentError` when there is no such method.
    Value Call(std::string_view method, const Value& self, std::span<const Value> arguments = {}) const;
    /// Through a registered constructor.
    Value Construct(std::span<const Value> arguments = {}) const;
    /// Through the C++ default constructor, registered or not: where loading and cloning start from.
    Value CreateDefault() const;
    bool canCreateDefault() const { return shape_.createDefault != nullptr; }

    std::span<const EnumConstant> enumConstants() const { return constants_; }
    /// The constants may be combined.
    bool isFlags() const { return isFlags_; }
    /// The constant's name; for flags, the names joined with ", "; failing both, the number.
    std::string EnumName(int64_t value) const;
    /// The reverse, for names only.
    std::optional<int64_t> ParseEnum(std::string_view names) const;

    /// The one `Type` of a C++ type. Use `TypeOf`. Any thread.
    static Type& Intern(const std::type_info& type, const TypeShape& shape);

private:
    friend class Module;
    friend class TypeBuilder;

    Type(std::string fullName, const TypeShape& shape) : fullName_(std::move(fullName)), shape_(shape) {}
    const EnumConstant* FindConstant(std::string_view name) const;
    Fit DirectFitOf(const Value& value) const { return shape_.fit ? shape_.fit(value) : Fit::None; }

    /// For undoing a module's registration.
    static size_t ShapeCount();
    static void DistrustShapesSince(size_t shapeCount);
    void Unregister();

    std::string fullName_;
    TypeShape shape_;
    const Module* module_ = nullptr;
    std::vector<std::pair<std::type_index, std::any>> attributes_;
    std::vector<Base> bases_;
    std::deque<Member> members_;
    std::deque<Method> methods_;
    std::deque<Method> constructors_;
    std::vector<EnumConstant> constants_;
    bool isFlags_ = false;
    /// The shape came from a module that was withdrawn. The next one may define the class differently.
    bool awaitsNewShape_ = false;
};

}  // namespace platform
