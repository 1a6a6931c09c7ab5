#include "platform/core/error.h"

namespace platform {

Error::Error(const std::string& message) : std::runtime_error(message), stack_(StackTrace::Capture()) {}

std::string StackOf(const std::exception& exception) {
    const auto* error = dynamic_cast<const Error*>(&exception);
    return error ? error->StackText() : std::string();
}

}  // namespace platform
