#include "platform/net/charset.h"

#include <fmt/core.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "platform/core/error.h"
#include "platform/core/utf.h"

namespace platform {
namespace {

/// ICU's own substitute is a control character in some character sets.
void WriteReplacement(const void*, UConverterToUnicodeArgs* target, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    constexpr UChar kReplacement = kReplacementCharacter;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(target, &kReplacement, 1, 0, status);
}

icu::LocalUConverterPointer OpenConverter(std::string_view charset) {
    // Only names from ICU's alias table are opened: it would take any other for the name of a file.
    UErrorCode status = U_ZERO_ERROR;
    const char* known = ucnv_getAlias(std::string(charset).c_str(), 0, &status);
    icu::LocalUConverterPointer converter(known ? ucnv_open(known, &status) : nullptr);
    if (converter.isNull()) throw ArgumentError(fmt::format("No character set is named \"{}\"", charset));
    ucnv_setToUCallBack(converter.getAlias(), &WriteReplacement, nullptr, nullptr, nullptr, &status);
    return converter;
}

}  // namespace

std::string DecodeText(ByteSpan bytes, std::string_view charset) {
    const icu::LocalUConverterPointer converter = OpenConverter(charset);
    const char* next = AsText(bytes).data();
    const char* const end = next + bytes.size();

    std::u16string units;
    UErrorCode status;
    do {
        char16_t piece[2048];
        char16_t* pieceEnd = piece;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.getAlias(), &pieceEnd, std::end(piece), &next, end, nullptr, true, &status);
        units.append(piece, pieceEnd);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    if (U_FAILURE(status)) throw FormatError(fmt::format("Cannot decode the text: {}", u_errorName(status)));
    return ToUtf8(units);
}

}  // namespace platform
