#include "platform/core/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/core/symbol_table.h"

namespace platform {
namespace {

std::string Demangle(const std::string& symbol) {
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, nullptr), &std::free);
    return text ? text.get() : symbol;
}

void EraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

/// "void game::Pool<int>::Get<bool>(bool) const" gives "game::Pool::Get".
std::string QualifiedName(std::string signature) {
    EraseAll(signature, "(anonymous namespace)::");
    EraseAll(signature, " const");

    constexpr std::string_view kOperator = "operator";
    std::string name;
    int depth = 0;
    for (size_t at = 0; at < signature.size(); ++at) {
        const char c = signature[at];
        if (depth == 0 && name.ends_with(kOperator) && c != ':') {
            // An operator's own brackets do not nest.
            const size_t parameters = std::min(signature.find('(', at + 1), signature.size());
            const std::string symbol = signature.substr(at, parameters - at);
            name += symbol.starts_with("()") ? "()" : symbol;
            at = parameters - 1;
        } else if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == ' ') {
            if (at + 1 < signature.size() && signature[at + 1] != '&') name.clear();  // that was the result type
        } else if (depth == 0) {
            name += c;
        }
    }
    return name;
}

std::string FunctionAt(const void* returnAddress) {
    // A call that never returns may be a function's last instruction, so look one byte back.
    std::string symbol = FunctionSymbolAt(static_cast<const char*>(returnAddress) - 1);
    if (symbol.empty()) return "<unknown>";
    // Drop the optimiser's suffixes, ".cold" and the like. A coroutine's frame type has a dot in its own name.
    const size_t frame = symbol.rfind(".Frame");
    symbol.resize(std::min(symbol.find('.', frame == std::string::npos ? 0 : frame + 1), symbol.size()));
    return symbol.starts_with("_Z") ? QualifiedName(Demangle(symbol)) : symbol;
}

/// True for "a::b::SomeError::Error" and "a::b::SomeError::SomeError".
bool IsErrorConstructor(std::string_view function) {
    const size_t separator = function.rfind("::");
    return separator != std::string_view::npos && function.ends_with("Error") &&
           function.substr(0, separator).ends_with("Error");
}

/// Frames that tell a reader nothing: no symbol, or the C library starting the process.
bool CarriesNothing(std::string_view function) {
    return function == "<unknown>" || function == "_start" || function.starts_with("__libc_start_");
}

bool OnlyMadeTheTrace(std::string_view function) {
    return function.ends_with("backtrace") || function.starts_with("platform::StackTrace::") ||
           function.starts_with("platform::Log::") || IsErrorConstructor(function);
}

}  // namespace

StackTrace StackTrace::Capture() {
    StackTrace trace;
    trace.depth_ = backtrace(trace.returnAddresses_.data(), static_cast<int>(trace.returnAddresses_.size()));
    return trace;
}

std::vector<std::string> StackTrace::Functions() const {
    std::vector<std::string> functions;
    for (int frame = 0; frame < depth_; ++frame) {
        std::string function = FunctionAt(returnAddresses_[frame]);
        if (CarriesNothing(function)) continue;
        if (!functions.empty() || !OnlyMadeTheTrace(function)) functions.push_back(std::move(function));
    }
    return functions;
}

std::string StackTrace::ToString() const {
    std::string text;
    for (const std::string& function : Functions()) text += function + "\n";
    return text;
}

std::string CppName(const std::type_info& type) {
    std::string name = Demangle(type.name());
    EraseAll(name, "(anonymous namespace)::");
    return name;
}

}  // namespace platform
