#include "platform/input/text_entry.h"

#include "platform/core/utf.h"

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
void TextEntry::setRequest(std::optional<Request> request) { State().request = request; }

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

void Clipboard::Connect(Delegate<std::string()> read, Delegate<void(const std::string&)> write) {
    State().readClipboard = std::move(read);
    State().writeClipboard = std::move(write);
}

}  // namespace platform
