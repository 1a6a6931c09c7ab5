#include "framework/assets/catalogue/asset_bundle.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/catalogue/bundle_loader.h"
#include "framework/foundation/resources/protected_bundle_io.h"
#include "framework/foundation/runtime/file_hash.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/core/error.h"

namespace keln {
namespace {

const char* StatusName(Asset_Bundle::Status status) {
    switch (status) {
        case Asset_Bundle::Status::Nothing:
            return "Nothing";
        case Asset_Bundle::Status::Loading:
            return "Loading";
        case Asset_Bundle::Status::Error:
            return "Error";
        case Asset_Bundle::Status::Loaded:
            return "Loaded";
    }
    return "?";
}

}  // namespace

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

std::string Asset_Bundle::fileURL() const { return GetRootDirectory(_storge) + "/" + file; }

std::string Asset_Bundle::localFile() const {
    if (_storge != AssetStorge::Persist) return fileURL();
    return CacheFileOf(*this).value_or("");
}

void Asset_Bundle::Use() { ++_refcount; }

void Asset_Bundle::Release() {
    if (--_refcount < 0) {
        GlobalLogger::Error(fmt::format("{0} ref count is negtive {1}", file, _refcount));
        _refcount = 0;
    }
    CheckUnload();
}

void Asset_Bundle::Destory() {
    _refcount = 0;
    keepForever = false;
    CheckUnload();
}

void Asset_Bundle::CheckUnload() {
    if (_refcount != 0 || keepForever) return;
    if (nativeBundle) nativeBundle->Unload();
    nativeBundle = nullptr;
    switch (_status) {
        case Status::Loading:
            GlobalLogger::Error("release unloading bundle:" + name());
            break;
        case Status::Loaded:
            _status = Status::Nothing;
            break;
        default:
            break;
    }
}

void Asset_Bundle::Raise(LoadResult result) { _event.Invoke(shared_from_this(), result); }

void Asset_Bundle::Load(bool startImmediatorly) {
    switch (_status) {
        case Status::Nothing:
            break;
        case Status::Loading:
            return;
        case Status::Error:
            Raise(LoadResult::Error);
            return;
        case Status::Loaded:
            Raise(LoadResult::OK);
            return;
    }
    _status = Status::Loading;
    SetLoading(this, true);
    auto request = std::make_shared<Req_AssetBundle>();
    request->url = fileURL();
    request->source = shared_from_this();
    request->fileSize = _fileSize;
    const Req_AssetBundle::DownloadCallback callback(shared_from_this(), &Asset_Bundle::on_bundle_loaded);
    try {
        AssetDB::loader().Load<Ref<Bundle>, Req_AssetBundle>(request, callback, false);
    } catch (const ConversionError& e) {
        // Another kind of request holds this url; it cannot answer for a bundle.
        GlobalLogger::Error(fmt::format("{0} cannot be queued: {1}", file, e.what()));
        SetLoading(this, false);
        _status = Status::Error;
        Raise(LoadResult::Error);
        return;
    }
    if (startImmediatorly) AssetDB::loader().Start();
}

void Asset_Bundle::on_bundle_loaded(std::shared_ptr<Req_AssetBundle> req) {
    SetLoading(this, false);
    switch (req->result) {
        case LoadResult::Error:
            _status = Status::Error;
            break;
        case LoadResult::OK:
            _status = Status::Loaded;
            nativeBundle = req->asset;
            break;
        default:
            throw ArgumentOutOfRangeError("result", "result");
    }
    Raise(req->result);
}

void Asset_Bundle::Read() {
    if (_status == Status::Loading) {
        GlobalLogger::Warn(fmt::format("try read loading ab {0}, status : {1}", name(), StatusName(_status)));
        return;
    }
    if (_storge == AssetStorge::Remote) {
        Load(false);
        return;
    }
    if (nativeBundle) return;
    Ref<Bundle> opened;
    const std::string path = localFile();
    if (!path.empty()) {
        try {
            opened = ProtectedBundleIO::LoadFromFile(path);
        } catch (const std::exception& e) {
            // A damaged container is a bundle that does not open.
            GlobalLogger::Error(fmt::format("{0} does not open: {1}", file, e.what()));
        }
    }
    nativeBundle = opened;
    if (opened) {
        _status = Status::Loaded;
        Raise(LoadResult::OK);
    } else {
        _status = Status::Error;
        Raise(LoadResult::Error);
    }
}

std::vector<std::shared_ptr<Asset_Bundle>> Asset_Bundle::relatedBundles() {
    std::vector<std::shared_ptr<Asset_Bundle>> result;
    if (!_related) {
        const auto owner = db();
        const AssetSheet* sheet = owner ? owner->Sheet(AssetType::Bundle) : nullptr;
        std::vector<std::weak_ptr<Asset_Bundle>> found;
        for (const auto& dependency : dependencies) {
            auto bundle = sheet ? sheet->SelectOne<Asset_Bundle>(dependency) : nullptr;
            if (!bundle) {
                GlobalLogger::Error(fmt::format("AssetBundle {0} not packin", dependency));
            } else if (bundle.get() == this) {
                GlobalLogger::Error(fmt::format("AssetBundle {0} using self", dependency));
            } else {
                found.push_back(bundle);
            }
        }
        // Without a catalogue nothing could be found yet; look again once one holds the record.
        if (!owner) return result;
        _related = std::move(found);
    }
    for (const auto& weak : *_related) {
        if (auto bundle = weak.lock()) result.push_back(std::move(bundle));
    }
    return result;
}

void Asset_Bundle::FindRelatedBundleData(BundleCollection& to) {
    for (const auto& bundle : relatedBundles()) to.Add(bundle);
    to.Add(shared_from_this());
}

bool Asset_Bundle::FileCorrupted() const {
    const std::optional<std::string> path = CacheFileOf(*this);
    if (!path) return true;
    std::error_code failed;
    const auto length = std::filesystem::file_size(*path, failed);
    if (failed || static_cast<int64_t>(length) != _fileSize) return true;
    try {
        return FileMD5(*path).CalcHash() != _hashCode;
    } catch (const IoError&) {
        return true;
    }
}

}  // namespace keln
