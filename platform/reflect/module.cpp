#include "platform/reflect/module.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"

namespace platform {
namespace {

std::vector<Module*>& Modules() {
    // Never freed, like the types.
    static auto& modules = *new std::vector<Module*>;
    return modules;
}

}  // namespace

Module& Module::Create(std::string name) {
    if (Find(name)) throw InvalidOperationError(fmt::format("There is already a module named {}", name));
    return *Modules().emplace_back(new Module(std::move(name)));
}

Module& Module::Create(std::string name, void (*registerTypes)(Module&)) {
    Module& module = Create(std::move(name));
    const size_t shapesBefore = Type::ShapeCount();
    try {
        registerTypes(module);
    } catch (...) {
        module.Withdraw();
        Type::DistrustShapesSince(shapesBefore);
        throw;
    }
    return module;
}

void Module::Withdraw() {
    for (const Type* type : types_) const_cast<Type*>(type)->Unregister();
    std::erase(Modules(), this);
    // Kept, since whatever ran meanwhile may point at it.
    static auto& withdrawn = *new std::vector<Module*>;
    withdrawn.push_back(this);
}

Module* Module::Find(std::string_view name) {
    const auto found = std::ranges::find(Modules(), name, &Module::name);
    return found != Modules().end() ? *found : nullptr;
}

std::span<Module* const> Module::All() { return Modules(); }

const Type* Module::FindType(std::string_view fullName) const {
    const auto found = typesByName_.find(fullName);
    return found != typesByName_.end() ? found->second : nullptr;
}

Type& Module::Add(Type& type, std::string fullName) {
    if (type.module_) {
        throw InvalidOperationError(fmt::format("Cannot register {}: the module {} has its C++ type as {}", fullName,
                                                type.module_->name_, type.fullName_));
    }
    if (!typesByName_.emplace(fullName, &type).second) {
        throw InvalidOperationError(fmt::format("The module {} already has a type named {}", name_, fullName));
    }
    type.fullName_ = std::move(fullName);
    type.module_ = this;
    types_.push_back(&type);
    return type;
}

Type& Module::AddStatic(std::string fullName) {
    std::unique_ptr<Type> type(new Type({}, {}));
    Add(*type, std::move(fullName));
    return *staticTypes_.emplace_back(std::move(type));
}

}  // namespace platform
