// "preferences.json" of the persistent folder, read as its first use reads it; what it holds is written and read back
// as itself.

#include "platform/device/preferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/error.h"
#include "platform/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto entries = platform::Preferences::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        platform::Json written = platform::Json::Object();
        for (const auto& [key, value] : entries) written.Set(key, value);
        if (platform::Preferences::Parse(written.ToString()) != entries) abort();
    } catch (const platform::FormatError&) {
    }
    return 0;
}
