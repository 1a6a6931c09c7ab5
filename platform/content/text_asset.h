#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/object.h"

namespace platform {

/// A file as it is: text, or any bytes. Main thread only.
class TextAsset final : public Object {
public:
    explicit TextAsset(std::string content) : content_(std::move(content)) {}

    ByteSpan bytes() const { return AsBytes(content_); }
    /// Without a byte-order mark.
    std::string_view text() const {
        return std::string_view(content_).substr(content_.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    }

private:
    std::string content_;
};

}  // namespace platform
