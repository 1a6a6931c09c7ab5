#pragma once

#include <string_view>

namespace platform {

/// Calls the registered method `method` with `text` on every component that has one, on the first active object named
/// `objectName`. This is how the host application reaches the game. Main thread only.
///
/// Never throws: a receiver's exception is logged, and so is a message that nobody receives, for which the result is
/// false.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);

}  // namespace platform
