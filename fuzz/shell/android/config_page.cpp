// A configuration page as the start-up lookup judges it and the loader then reads it: whether it is taken, which of
// the addresses it names may be, and the resource site and object storage that it sets.

#include "shell/android/config_page.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/runtime/net/remote_asset_site.h"
#include "fuzz/framework/framework_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzz::StartFramework();
        return true;
    }();
    (void)started;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    return fuzz::Feed([&] {
        const platform::Json page = keln::ConfigPage::Accepted(body);
        if (page.isMissing()) return;
        for (const char* key : {"AccountURL", "ErrorLogURL", "ResourceURL", "RemoteURL", "LoginServerURL"}) {
            if (page[key].isText()) keln::ConfigPage::IsTrusted(page[key].AsText());
        }
        keln::RemoteAssetSite::ParseConfigInfo(page);
    });
}
