#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/reflect/type.h"
#include "platform/reflect/value.h"

/// Reaching the game's code-module types by name, as the shortcut layer does. Failures inside the calls are the
/// caller's to handle. Main thread only.
namespace shell::GameReflection {

/// The first loaded code module that has a type of that full name wins. Found types are kept; a name that is not
/// found is looked for again next time, since the game's modules load later than the client.
const platform::Type* FindType(std::string_view fullName);

/// A public instance property of that name, else a public instance field; none when neither is there.
platform::Value ReadMember(const platform::Value& instance, std::string_view name);
/// A static field or property, public or not; none when it is not there.
platform::Value ReadStatic(const platform::Type& type, std::string_view name);

/// A public static method of that name that takes these arguments; nothing when there is none.
std::optional<platform::Value> CallStatic(const platform::Type& type, std::string_view method,
                                          std::span<const platform::Value> arguments = {});
/// A public instance method; nothing when there is none.
std::optional<platform::Value> CallMethod(const platform::Value& instance, std::string_view method);

/// Results are typed at run time: anything but a true bool is false.
inline bool IsTrue(const platform::Value& value) { return value.ifBool() && *value.ifBool(); }
/// Null, or an engine object that is gone.
bool IsNone(const platform::Value& value);

}  // namespace shell::GameReflection
