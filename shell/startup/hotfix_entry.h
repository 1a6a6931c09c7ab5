#pragma once

#include <string>

#include "platform/core/error.h"
#include "platform/core/routine.h"
#include "platform/reflect/value.h"

namespace shell {

/// The hand-over to game code: the code module "hotfix", the entry type named by the start-up arguments in that
/// module's own types, and its public static "Start", which takes the start-up arguments and gives the routine that the
/// game runs as. Main thread.
namespace HotfixEntry {

/// The module "hotfix" was not loaded.
class MissingModuleError : public platform::Error {
public:
    using Error::Error;
};
/// The module has no type of the entry's name.
class MissingTypeError : public platform::Error {
public:
    using Error::Error;
};
/// The type has no public static "Start" of one parameter.
class MissingStartError : public platform::Error {
public:
    using Error::Error;
};

/// Calls `activity`'s "Start" with `args` and gives its routine. Throws one of the three errors above, or an
/// `InvalidOperationError` when "Start" gives anything but a routine; what "Start" throws passes on.
platform::Routine Launch(const std::string& activity, const platform::Value& args);

}  // namespace HotfixEntry
}  // namespace shell
