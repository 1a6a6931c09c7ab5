#include "platform/reflect/member.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/reflect/type.h"

namespace platform {
namespace {

template <class Items, class Describe>
std::string Listed(const Items& items, Describe describe) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + describe(item);
    return text;
}

const Method* BestOverload(std::span<const Method* const> overloads, const Value& self,
                           std::span<const Value> arguments) {
    const Method* best = nullptr;
    int bestScore = -1;
    for (const Method* overload : overloads) {
        const int score = overload->isStatic || !self.isNull() ? overload->Score(arguments) : -1;
        if (score > bestScore) {
            best = overload;
            bestScore = score;
        }
    }
    return best;
}

std::string NoOverloadText(std::span<const Method* const> overloads, const Value& self,
                           std::span<const Value> arguments) {
    const bool lacksObject = self.isNull() && std::ranges::none_of(overloads, &Method::isStatic);
    return fmt::format(
        "Cannot call {} {}", Listed(overloads, [](const Method* overload) { return overload->ToString(); }),
        lacksObject ? "without an object"
                    : "with (" + Listed(arguments, [](const Value& argument) { return argument.Describe(); }) + ")");
}

}  // namespace

Value Member::Get(const Value& self) const { return getter(self, {}); }

void Member::Set(const Value& self, const Value& value) const {
    if (!canWrite()) throw InvalidOperationError(fmt::format("{}.{} is read-only", owner->name(), name));
    try {
        setter(self, {&value, 1});
    } catch (const ConversionError& error) {
        if (type->FitOf(value) != Fit::None) throw;
        throw ConversionError(fmt::format("{}.{}: {}", owner->name(), name, error.what()));
    }
}

bool Method::TakesCount(size_t argumentCount) const {
    if (argumentCount >= parameters.size()) return argumentCount == parameters.size();
    return std::ranges::all_of(std::span(parameters).subspan(argumentCount),
                               [](const Type* omitted) { return omitted->kind() == TypeKind::Optional; });
}

int Method::Score(std::span<const Value> arguments) const {
    if (!TakesCount(arguments.size())) return -1;
    int score = 0;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const Fit fit = parameters[index]->FitOf(arguments[index]);
        if (fit == Fit::None) return -1;
        score += static_cast<int>(fit);
    }
    return score;
}

std::string Method::ToString() const {
    return fmt::format("{}.{}({})", owner->name(), name,
                       Listed(parameters, [](const Type* type) { return type->name(); }));
}

const Method& ChooseOverload(std::span<const Method* const> overloads, const Value& self,
                             std::span<const Value> arguments) {
    const Method* best = BestOverload(overloads, self, arguments);
    if (!best) throw ArgumentError(NoOverloadText(overloads, self, arguments));
    return *best;
}

Value Invoke(std::span<const Method* const> overloads, const Value& self, std::span<const Value> arguments) {
    if (overloads.size() != 1 || !overloads[0]->TakesCount(arguments.size()))
        return ChooseOverload(overloads, self, arguments).invoker(self, arguments);

    // With nothing to choose from, converting the arguments is check enough, and they are weighed only on failure.
    try {
        return overloads[0]->invoker(self, arguments);
    } catch (const ConversionError& error) {
        if (BestOverload(overloads, self, arguments)) throw;
        // "table" alone would not tell which of its fields is at fault.
        const bool hasTable = std::ranges::any_of(arguments, &Value::ifScript);
        throw ArgumentError(NoOverloadText(overloads, self, arguments) +
                            (hasTable ? fmt::format(": {}", error.what()) : ""));
    }
}

}  // namespace platform
