#pragma once

#include <span>
#include <string>

namespace platform {
class Module;
}

namespace keln::script_api {

/// The page of what scripts can reach in these modules, in Markdown: every type by full name with its constructors,
/// public fields, properties, events, methods and enum values, in the order of registration. The same modules give the
/// same bytes. Main thread, once the modules are registered.
std::string Describe(std::span<platform::Module* const> modules);

}  // namespace keln::script_api
