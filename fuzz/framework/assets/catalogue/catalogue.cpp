// The catalogue "bundle.ver" and its version file "version.ver", as the download cache or the resource site hands
// them over. The first byte picks the road:
//   0  the bytes as a version file;
//   1  the bytes as the inflated body of a catalogue, read whole;
//   2  the same, read with a filter of the sheets that start-up reads on its own.
// A catalogue that decodes is then asked what it holds, written out and read back, which must give the same records:
// what the client writes it must be able to read at the next start.

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/catalogue/version_data.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"

namespace {

using namespace keln;

int32_t Records(const AssetDB& db) {
    int32_t count = 0;
    for (const auto& sheet : db.sheets()) count += sheet->size();
    return count;
}

void Ask(AssetDB& db) {
    for (const auto& sheet : db.sheets()) {
        for (const std::shared_ptr<Asset>& asset : sheet->Snapshot()) {
            (void)sheet->SelectOne(asset->id());
            if (const auto bundle = std::dynamic_pointer_cast<Asset_Bundle>(asset)) {
                BundleCollection pins;
                bundle->FindRelatedBundleData(pins);
            }
        }
    }
}

void ReadBack(AssetDB& db) {
    const std::string file = FileTools::persistentCachePath() + "/fuzz/bundle.ver";
    db.Write(file);
    Bytes written;
    if (!FileTools::ReadFile(file, written)) abort();
    auto again = std::make_shared<AssetDB>();
    if (!AssetDBDecoder(*again).Decode(written)) abort();
    if (Records(*again) != Records(db)) abort();
}

void Catalogue(ByteSpan body, AssetTypeFilter filter) {
    auto db = std::make_shared<AssetDB>();
    const bool filtered = filter.has_value();
    bool read = false;
    try {
        read = AssetDBDecoder(*db, std::move(filter)).Decode(body, true);
    } catch (const Error&) {
        // A malformed body throws, keeping what was read before it: that part must still answer.
        Ask(*db);
        return;
    }
    Ask(*db);
    if (read && !filtered) ReadBack(*db);
}

void Version(ByteSpan bytes) {
    VersionData version;
    version.Read(bytes);
    (void)version.ToString();
    (void)version.directory();
    (void)version.sdkName();
}

void Run(uint8_t road, ByteSpan rest) {
    switch (road % 3) {
        case 0:
            Version(rest);
            break;
        case 1:
            Catalogue(rest, std::nullopt);
            break;
        default:
            Catalogue(rest, std::vector<AssetType>{AssetType::Bundle, AssetType::Hotfix, AssetType::Lua});
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return fuzz::Feed([&] { Run(data[0], ByteSpan(data + 1, size - 1)); });
}
