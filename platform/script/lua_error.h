#pragma once

#include <exception>
#include <string>

#include "platform/core/error.h"

namespace platform {

/// A chunk that did not load, or an error that no script caught. When it began as a C++ exception in a function that
/// the script called, the message is that exception's, unchanged.
class LuaError : public Error {
public:
    LuaError(const std::string& message, std::string traceback, std::exception_ptr cause = nullptr)
        : Error(message), traceback_(std::move(traceback)), cause_(std::move(cause)) {}

    /// The script's calls at the moment of the error. Empty for a chunk that did not load.
    const std::string& traceback() const { return traceback_; }
    /// Innermost first: the stack of that C++ exception, the traceback, and the calls that led into the script.
    std::string StackText() const override;

private:
    std::string traceback_;
    std::exception_ptr cause_;
};

}  // namespace platform
