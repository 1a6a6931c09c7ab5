#include "platform/reflect/registration.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"

namespace platform {

void TypeBuilder::Constants(std::vector<Type::EnumConstant> constants, bool isFlags) {
    std::ranges::stable_sort(constants, {}, &Type::EnumConstant::value);
    type_.constants_ = std::move(constants);
    type_.isFlags_ = isFlags;
}

void TypeBuilder::SetAttribute(std::type_index key, std::any value) {
    const auto held = std::ranges::find(type_.attributes_, key, &std::pair<std::type_index, std::any>::first);
    if (held != type_.attributes_.end()) {
        held->second = std::move(value);
    } else {
        type_.attributes_.emplace_back(key, std::move(value));
    }
}

Member TypeBuilder::AsProperty(std::string name, const Method& getter, const Method& setter) {
    if (!getter.parameters.empty() || (setter.invoker.thunk && setter.parameters.size() != 1)) {
        throw ArgumentError(fmt::format("The getter of {} must take no argument, and its setter one", name));
    }
    return {.name = std::move(name),
            .type = getter.result,
            .isProperty = true,
            .isStatic = getter.isStatic,
            .eventArguments = getter.eventArguments,
            .getter = getter.invoker,
            .setter = setter.invoker};
}

void TypeBuilder::Add(Member member, MemberOptions options) {
    if (std::ranges::find(type_.members_, member.name, &Member::name) != type_.members_.end()) {
        throw InvalidOperationError(fmt::format("{} already has a member named {}", type_.fullName(), member.name));
    }
    if ((options & kStored) && !member.isStored) {
        throw ArgumentError(fmt::format("{}.{} cannot be stored", type_.fullName(), member.name));
    }
    member.owner = &type_;
    member.isPublic = !(options & kPrivate);
    type_.members_.push_back(std::move(member));
}

void TypeBuilder::Add(std::string name, Method method) {
    method.name = std::move(name);
    method.owner = &type_;
    type_.methods_.push_back(std::move(method));
}

void TypeBuilder::AddConstructor(Method constructor) {
    constructor.name = "new";
    constructor.owner = &type_;
    type_.constructors_.push_back(std::move(constructor));
}

}  // namespace platform
