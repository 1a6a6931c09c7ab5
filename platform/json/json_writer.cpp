/*
 * Turns a tree of nodes into JSON text, compact or indented. Append picks the form by kind and
 * reaches children through AppendList, while one string collects the output and `depth_` counts
 * the open containers for both the indentation and the nesting limit. Texts and keys pass through
 * AppendQuoted, which escapes and repairs them.
 */
#include <fmt/format.h>

#include <cmath>

#include "platform/core/number_format.h"
#include "platform/core/utf.h"
#include "platform/json/json_nodes.h"

namespace platform {
namespace {

void AppendEscape(std::string& out, char character) {
    // The two strings pair up by position: a line feed is at index 4 in the first, and index 4 of
    // the second is n.
    constexpr std::string_view kNamed = "\"\\\b\f\n\r\t";
    constexpr std::string_view kNames = "\"\\bfnrt";
    out += '\\';
    if (const size_t named = kNamed.find(character); named != kNamed.npos) {
        out += kNames[named];
    } else {
        out += fmt::format("u{:04x}", static_cast<int>(character));
    }
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Everything before `copied` is already dealt with. Plain text is appended in runs: for a"b
    // the quote at 1 flushes a, writes the escape and sets `copied` to 2, and the last append adds
    // b.
    size_t copied = 0;
    for (size_t position = 0; position < text.size();) {
        const auto [codePoint, size, malformed] = FirstCharacter(text.substr(position));
        if (malformed || codePoint < ' ' || codePoint == '"' || codePoint == '\\') {
            out += text.substr(copied, position - copied);
            copied = position + size;
            if (malformed) {
                AppendUtf8(out, kReplacementCharacter);
            } else {
                AppendEscape(out, text[position]);
            }
        }
        position += size;
    }
    out += text.substr(copied);
    out += '"';
}

/// Always with a point or an exponent, so that it is read back as a real.
std::string RealText(double real) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(real)) return "null";
    std::string text = FormatNumber(real);
    if (text.find_first_of(".E") == text.npos) text += ".0";
    return text;
}

}  // namespace

class Json::Writer {
public:
    explicit Writer(bool indented) : indented_(indented) {}

    // Callable only on an rvalue, since it moves the result out and leaves the writer spent.
    std::string Write(const Json& root) && {
        Append(root);
        return std::move(out_);
    }

private:
    static constexpr size_t kIndent = 2;

    void Append(const Json& node) {
        switch (node.kind()) {
            case Kind::Missing:
            case Kind::Null:
            case Kind::Bool:
                out_ += node.AsText("null");
                break;
            case Kind::Integer:
                out_ += fmt::format_int(std::get<int64_t>(node.value_)).c_str();
                break;
            case Kind::Real:
                out_ += RealText(std::get<double>(node.value_));
                break;
            case Kind::Text:
                AppendQuoted(out_, *node.find<const std::string>());
                break;
            case Kind::Array:
                AppendList('[', node.find<ArrayNode>()->items, ']');
                break;
            case Kind::Object:
                AppendList('{', node.find<ObjectNode>()->members(), '}');
                break;
        }
    }

    void Append(const Member& member) {
        AppendQuoted(out_, member.first);
        out_ += indented_ ? ": " : ":";
        Append(member.second);
    }

    template <class Entry>
    void AppendList(char open, const std::vector<Entry>& entries, char close) {
        // Checked before going deeper, so a node that holds itself ends in an exception rather
        // than endless recursion.
        CheckDepth(depth_);
        out_ += open;
        ++depth_;
        for (const Entry& entry : entries) {
            if (&entry != &entries.front()) out_ += ',';
            BreakLine();
            Append(entry);
        }
        // Lowered before the break, so that the closing bracket lines up with the line that opened
        // the list. An empty list skips the break and stays [] or {}.
        --depth_;
        if (!entries.empty()) BreakLine();
        out_ += close;
    }

    void BreakLine() {
        if (indented_) out_.append("\n").append(kIndent * depth_, ' ');
    }

    bool indented_;
    int depth_ = 0;
    std::string out_;
};

std::string Json::ToString() const { return Writer(false).Write(*this); }
std::string Json::ToIndentedString() const { return Writer(true).Write(*this); }

}  // namespace platform
