#pragma once

#include <optional>
#include <string>

#include "platform/core/delegate.h"
#include "platform/math/rect.h"

namespace platform {

enum class KeyboardKind { Default, AsciiCapable };

/// Whether something is waiting for typed text. The window reads it once a frame, and starts or stops its input method
/// and the on-screen keyboard to match. Main thread only.
namespace TextEntry {

struct Request {
    KeyboardKind keyboard = KeyboardKind::Default;
    bool multiLine = false;
    /// The input method must not show, suggest or learn what is typed.
    bool secret = false;
    /// In screen pixels from the lower left corner; candidates are shown beside it.
    Rect caret;
    /// When this changes, the input method should drop what it has composed and the keyboard should show again.
    uint32_t session = 0;

    bool operator==(const Request&) const = default;
};

const std::optional<Request>& request();
void setRequest(std::optional<Request> request);

}  // namespace TextEntry

/// The system's clipboard once a window has connected it, and until then one inside the process. Main thread only.
namespace Clipboard {

std::string text();
void setText(const std::string& text);

/// Empty delegates disconnect it.
void Connect(Delegate<std::string()> read, Delegate<void(const std::string&)> write);

}  // namespace Clipboard
}  // namespace platform
