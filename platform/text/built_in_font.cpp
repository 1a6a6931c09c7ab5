/*
 * Embeds two font files in the library's read-only data when it is assembled, and exposes each as
 * a span.
 */
#include "platform/text/built_in_font.h"

// The End label directly follows the file's bytes, so no length has to be stored.
#define KELN_EMBED(symbol, path)                                                                               \
    asm(".pushsection .rodata\n.balign 16\n" #symbol ":\n.incbin \"" path "\"\n" #symbol "End:\n.popsection"); \
    extern "C" [[gnu::visibility("hidden")]] const uint8_t symbol[], symbol##End[]

KELN_EMBED(kelnRegularFace, KELN_REGULAR_FACE);
KELN_EMBED(kelnBoldFace, KELN_BOLD_FACE);

namespace platform {

ByteSpan BuiltInRegularFace() { return {kelnRegularFace, kelnRegularFaceEnd}; }
ByteSpan BuiltInBoldFace() { return {kelnBoldFace, kelnBoldFaceEnd}; }

}  // namespace platform
