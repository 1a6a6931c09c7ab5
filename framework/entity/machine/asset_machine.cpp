/*
 * Loads machine assets and looks controller templates up by name. `Load` waits for the bytes,
 * inflates them and hands them to `ParseBytes`, which fills `_controlMap`; until then each lookup
 * on the asset finds nothing. `MachineFileUtils` asks the assets of the catalogue's Machine sheet
 * in turn.
 */
#include "framework/entity/machine/asset_machine.h"

#include "framework/assets/catalogue/asset_db.h"
#include "framework/entity/machine/cpx_decoder.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/request.h"

namespace keln {

void Asset_Machine::Install() {
    AssetFactory::Replace(AssetType::Machine, [] { return std::make_shared<Asset_Machine>(); });
}

Routine Asset_Machine::Load() {
    auto request = Req_Bytes::From(*this);
    request->mode = LoadMode::LoadCache;
    // The loader's return value replaces the request, so the wait and the result below belong to
    // the one it gave back. A null counts as a failed load.
    request = AssetDB::loader().Load<Req_Bytes>(request, true);
    while (request && !request->isDone) co_yield Wait::Frame();
    if (!request || request->error) {
        error = true;
        co_return;
    }
    // Set before inflating, so that a throw from either step below still leaves the asset done,
    // with `error` telling the failure.
    isDone = true;
    Bytes inflated;
    try {
        inflated = ByteArrayTools::UnZip(request->asset);
    } catch (...) {
        error = true;
        throw;
    }
    ParseBytes(std::move(inflated));
}

void Asset_Machine::ParseBytes(Bytes bytes) {
    try {
        // Decoded into a local first: the map is built only from a group that decoded to its end.
        auto decoded = CpxDecoder::DecodeGroup(bytes);
        _controlMap = std::make_unique<std::map<std::string, std::shared_ptr<CpxController>, std::less<>>>(
            std::make_move_iterator(decoded.begin()), std::make_move_iterator(decoded.end()));
    } catch (...) {
        // Also drops the controllers of an earlier successful decode.
        _controlMap.reset();
        error = true;
        throw;
    }
}

std::shared_ptr<CpxController> Asset_Machine::GetData(std::string_view fileName) {
    if (!_controlMap) return nullptr;
    const auto found = _controlMap->find(fileName);
    return found == _controlMap->end() ? nullptr : found->second;
}

bool Asset_Machine::Contains(std::string_view fileName) const {
    return _controlMap && _controlMap->find(fileName) != _controlMap->end();
}

namespace MachineFileUtils {

bool TryGet(std::string_view name, std::shared_ptr<CpxController>& controller) {
    controller = nullptr;
    if (name.empty()) return false;
    if (name.find('.') != std::string_view::npos) name = FileTools::GetFileName(name);
    const auto db = AssetDB::instance();
    const AssetSheet* sheet = db ? db->Sheet(AssetType::Machine) : nullptr;
    if (!sheet) return false;
    bool found = false;
    sheet->ForEach<Asset_Machine>([&](const std::shared_ptr<Asset_Machine>& asset) {
        // `found` is tested first, because a later asset without the name would otherwise
        // overwrite the controller with null.
        if (!found && (controller = asset->GetData(name))) found = true;
    });
    return found;
}

bool Contains(std::string_view name) {
    std::shared_ptr<CpxController> controller;
    return TryGet(name, controller);
}

}  // namespace MachineFileUtils
}  // namespace keln
