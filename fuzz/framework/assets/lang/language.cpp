// Language data "data.bytes", as the download cache hands it over: opened as the language record opens it (a
// protected container, or plain bytes passed on) and parsed into the text table, which is then asked for what it
// holds. Each input is parsed as a language other than the current one, so that every input is read.

#include "framework/assets/lang/x_lang.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"

namespace {

using namespace keln;

void Run(ByteSpan input) {
    static bool odd = false;
    odd = !odd;
    const Bytes plain = ResourceCipher::DecodeLanguage(Bytes(input.begin(), input.end()));
    XLang::Parse(odd ? "vi" : "en", plain);
    std::string text;
    XLang::TryFind("", text);
    XLang::TryFind("title", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Feed([&] { Run(ByteSpan(data, size)); });
}
