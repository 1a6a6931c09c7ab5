// Text with markup from outside (a language file, a server's message), as the text layout reads it.

#include "platform/text/rich_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::StyledCharacter> characters;
    for (const auto read : {&platform::ReadRichText, &platform::ReadPlainText}) {
        read(text, platform::FontStyle::Italic, characters);
        // Each character names where its bytes begin, in order.
        for (size_t i = 0; i < characters.size(); ++i) {
            if (characters[i].offset >= size || (i > 0 && characters[i].offset <= characters[i - 1].offset))
                __builtin_trap();
        }
    }
    return 0;
}
