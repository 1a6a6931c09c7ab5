#include "framework/assets/catalogue/asset_bundle.h"

#include <algorithm>

#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/catalogue/bundle_loader.h"

namespace keln {

void Asset_Bundle::ReadBytes(AssetReadContext& context) {
    ReadFileFields(context, file);
    installVersion = _version;
    const int32_t count = context.ba->ReadInt();
    dependencies.clear();
    // Each reference takes four bytes, so what is left bounds what a damaged count can reserve.
    dependencies.reserve(static_cast<size_t>(std::clamp(count, 0, context.ba->byteAvailable() / 4)));
    for (int32_t i = 0; i < count; ++i) dependencies.push_back(context.ReadString());
}

void Asset_Bundle::WriteBytes(AssetWriteContext& context) {
    ByteWriter record = BeginRecord();
    WriteFileFields(context, record, file);
    record.WriteInt(static_cast<int32_t>(dependencies.size()));
    for (const auto& dependency : dependencies) context.WriteString(record, dependency);
    AppendRecord(context, record);
}

void Asset_Bundle::Destory() {
    _refcount = 0;
    keepForever = false;
    if (nativeBundle) nativeBundle->Unload();
    nativeBundle = nullptr;
    if (_status == Status::Loaded) _status = Status::Nothing;
}

std::string Asset_Bundle::fileURL() const { return GetRootDirectory(_storge) + "/" + file; }

}  // namespace keln
