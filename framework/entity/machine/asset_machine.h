#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/assets/catalogue/data_asset.h"
#include "framework/entity/machine/cpx_template.h"

namespace keln {

/// A machine asset: a zlib stream holding a group of controller templates by id. Controllers handed out stay whole
/// while anything runs them, also after the asset is destroyed. Main thread.
class Asset_Machine final : public DataAsset, public IMulitDataAsset<CpxController> {
public:
    AssetType type() const override { return AssetType::Machine; }
    /// Fetches the file, inflates and decodes it. A file that fails to inflate or decode leaves the asset done,
    /// with `error` set and no controllers, and the failure ends the routine.
    Routine Load() override;

    /// None before decoding.
    std::shared_ptr<CpxController> GetData(std::string_view fileName) override;
    bool Contains(std::string_view fileName) const;
    /// Decoded, and how many controllers it holds.
    int32_t count() const { return _controlMap ? static_cast<int32_t>(_controlMap->size()) : 0; }

    /// Makes it the class of the Machine kind's records.
    static void Install();

    /// The inflated bytes; a failed decode sets `error`, leaves no controllers and propagates.
    void ParseBytes(Bytes bytes) override;

protected:
    void OnDestroy() override { _controlMap.reset(); }

private:
    std::unique_ptr<std::map<std::string, std::shared_ptr<CpxController>, std::less<>>> _controlMap;
};

/// Controller templates by name across every machine asset of the catalogue.
namespace MachineFileUtils {

/// A name with a "." is reduced to its file name without folder and extension. The first decoded asset, in sheet
/// order, that holds it answers.
bool TryGet(std::string_view name, std::shared_ptr<CpxController>& controller);
bool Contains(std::string_view name);

}  // namespace MachineFileUtils

}  // namespace keln
