/*
 * Computes name hashes in unsigned arithmetic, where overflow wraps as the language defines, and
 * turns the sum into a signed key only at the end.
 */
#include "framework/entity/machine/name_hash.h"

#include <string>

#include "platform/core/utf.h"

namespace keln {

int32_t NameHash(std::string_view text) {
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    const std::u16string units = ToUtf16(text);
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        if (i % 2 == 0) {
            h1 = (h1 * 33u) ^ units[i];
        } else {
            h2 = (h2 * 33u) ^ units[i];
        }
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace keln
