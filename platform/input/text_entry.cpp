/*
 * Keeps the current request for typed text and the clipboard's connection in one static state,
 * built at first use. The request is stored for others to read, while clipboard calls go to the
 * connected delegates or else to a string held here.
 */
#include "platform/input/text_entry.h"

#include "platform/core/utf.h"
#include "platform/input/input.h"

namespace platform {
namespace {

struct TextEntryState {
    std::optional<TextEntry::Request> request;
    std::string ownClipboard;
    Delegate<std::string()> readClipboard;
    Delegate<void(const std::string&)> writeClipboard;
};

TextEntryState& State() {
    static TextEntryState state;
    return state;
}

}  // namespace

const std::optional<TextEntry::Request>& TextEntry::request() { return State().request; }

void TextEntry::setRequest(std::optional<Request> request) {
    const std::optional<Request> before = std::exchange(State().request, request);
    // A moved caret alone keeps the session, so the composition survives it; no request at all, or
    // a new session number, ends it.
    const bool sessionEnds = before && (!request || request->session != before->session);
    // An input method that is stopped need not say that it has dropped its composition.
    if (sessionEnds && !Input::composition().empty()) InjectInput::Composition("");
}

std::string Clipboard::text() {
    return RepairUtf8(State().readClipboard ? State().readClipboard() : State().ownClipboard);
}

void Clipboard::setText(const std::string& text) {
    if (State().writeClipboard) {
        State().writeClipboard(text);
    } else {
        State().ownClipboard = text;
    }
}

// Reading tests only `read` and writing only `write`, so the two belong together: both set, or
// both empty.
void Clipboard::Connect(Delegate<std::string()> read, Delegate<void(const std::string&)> write) {
    State().readClipboard = std::move(read);
    State().writeClipboard = std::move(write);
}

}  // namespace platform
