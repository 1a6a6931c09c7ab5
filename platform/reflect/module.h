#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type.h"

namespace platform {

/// A named group of registered types: one layer of the client, or one code module. Lives as long as the process.
/// Main thread only.
class Module {
public:
    /// Throws when the name is taken.
    static Module& Create(std::string name);
    /// Creates and fills one. When `registerTypes` throws, the module and all its types are withdrawn again.
    static Module& Create(std::string name, void (*registerTypes)(Module&));
    /// Null when there is none.
    static Module* Find(std::string_view name);
    /// In order of creation.
    static std::span<Module* const> All();

    const std::string& name() const { return name_; }
    /// In order of registration.
    std::span<const Type* const> types() const { return types_; }
    /// Null when there is none.
    const Type* FindType(std::string_view fullName) const;

    /// For registration.h. Both throw when the name is taken in this module, or the type is already registered.
    Type& Add(Type& type, std::string fullName);
    Type& AddStatic(std::string fullName);

private:
    explicit Module(std::string name) : name_(std::move(name)) {}
    void Withdraw();

    std::string name_;
    std::vector<const Type*> types_;
    std::map<std::string, const Type*, std::less<>> typesByName_;
    /// These stand for no C++ type, so the table of types does not hold them.
    std::vector<std::unique_ptr<Type>> staticTypes_;
};

}  // namespace platform
