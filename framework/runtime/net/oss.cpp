#include "framework/runtime/net/oss.h"

#include <fmt/format.h>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/net/request.h"
#include "platform/net/charset.h"
#include "platform/net/object_storage.h"

namespace keln {

std::shared_ptr<Oss_Setting> Oss_Setting::TryParse(const Json& node) {
    if (node.isMissing() || node.isNull()) return nullptr;
    auto setting = std::make_shared<Oss_Setting>();
    setting->accessKeyId = node["accessKeyId"].AsText();
    setting->accessKeySecret = node["accessKeySecret"].AsText();
    setting->bucketName = node["bucketName"].AsText();
    setting->endpoint = node["endpoint"].AsText();
    setting->byUrl = node["byUrl"].AsBool();
    if (setting->byUrl) return setting;
    const std::pair<const std::string*, const char*> required[] = {
        {&setting->accessKeyId, "oss.accessKeyId is null"},
        {&setting->accessKeySecret, "oss.accessKeySecret is null"},
        {&setting->bucketName, "oss.bucketName is null"},
        {&setting->endpoint, "oss.endpoint is null"},
    };
    for (const auto& [text, missing] : required) {
        if (text->empty()) {
            GlobalLogger::Error(missing);
            return nullptr;
        }
    }
    return setting;
}

std::shared_ptr<IStorageService> Oss_Setting::GetService() const {
    return std::make_shared<Oss_Service>(shared_from_this());
}

std::shared_ptr<IRemoteMemoryLoader> Oss_Service::GetLoader(std::shared_ptr<Request> request) {
    if (byUrl()) return std::make_shared<Http_MemoryLoader>(std::move(request));
    return std::make_shared<Oss_MemoryLoader>(std::move(request),
                                              std::static_pointer_cast<Oss_Service>(shared_from_this()));
}

std::shared_ptr<IStorageService> Oss_Service::SetName(std::string file) {
    objectName = std::move(file);
    return shared_from_this();
}

std::shared_ptr<IStorageService> Oss_Service::SetVersion(int64_t) { return shared_from_this(); }

std::shared_ptr<IRemoteFile> Oss_Service::GetFile(std::shared_ptr<Req_File> request) {
    if (byUrl()) return std::make_shared<HttpFile>(std::move(request));
    return std::make_shared<Oss_File>(std::move(request), std::static_pointer_cast<Oss_Service>(shared_from_this()));
}

std::shared_ptr<IRemoteFile> Oss_Service::GetAsset(std::shared_ptr<Req_AssetFile> request) {
    if (byUrl()) return std::make_shared<HttpAsset>(std::move(request));
    return std::make_shared<Oss_Asset>(std::move(request), std::static_pointer_cast<Oss_Service>(shared_from_this()));
}

std::shared_ptr<IRemoteFileLoader> Oss_Service::GetFileLoader(std::shared_ptr<Req_File> request) {
    if (byUrl()) return std::make_shared<Http_FileLoader>()->Set(*request);
    return std::make_shared<Oss_FileLoader>()->Set(*request, std::static_pointer_cast<Oss_Service>(shared_from_this()));
}

HttpStream Oss_Service::Open(std::stop_token stop) const {
    return ObjectStorage(endpoint(), accessKeyId(), accessKeySecret()).GetObject(bucketName(), objectName, stop);
}

std::string Oss_MemoryLoader::text() const {
    if (_data.empty()) return {};
    return DecodeText(_data, "UTF-8");
}

void Oss_MemoryLoader::Prepare() {}

void Oss_MemoryLoader::Fetch() {
    HttpStream body = _obj->Open(stopToken());
    Bytes buffer;
    uint8_t chunk[4096];
    while (const size_t count = body.Read(chunk)) {
        if (cancelled()) return;
        buffer.insert(buffer.end(), chunk, chunk + count);
    }
    _data = std::move(buffer);
}

void Oss_MemoryLoader::LogFailure(const std::exception& e) const { GlobalLogger::Error(e.what()); }

std::shared_ptr<Oss_FileLoader> Oss_FileLoader::Set(const Req_AssetFile& request,
                                                    std::shared_ptr<Oss_Service> service) {
    path = CacheFileOf(*request.asset).value_or("");
    hash = request.asset->hashCode();
    setByteTotal(request.asset->fileSize());
    _oss = std::move(service);
    return std::static_pointer_cast<Oss_FileLoader>(shared_from_this());
}

std::shared_ptr<Oss_FileLoader> Oss_FileLoader::Set(const Req_File& request, std::shared_ptr<Oss_Service> service) {
    path = request.saveFile;
    hash = request.fileHashCode();
    setByteTotal(request.fileSize);
    _oss = std::move(service);
    return std::static_pointer_cast<Oss_FileLoader>(shared_from_this());
}

HttpStream Oss_FileLoader::OpenBody(std::stop_token stop) { return _oss->Open(std::move(stop)); }

std::string Oss_FileLoader::MismatchText(const HashCode& digest) const {
    return fmt::format("{0}.hash = {1}\r\n", path, digest.ToString()) +
           fmt::format("{0}.hash={1}", _oss->objectName, hash.ToString());
}

Oss_Asset::Oss_Asset(std::shared_ptr<Req_AssetFile> request, std::shared_ptr<Oss_Service> service)
    : FileRunner(request, std::make_shared<Oss_FileLoader>()->Set(*request, std::move(service)), false) {}

Oss_File::Oss_File(std::shared_ptr<Req_File> request, std::shared_ptr<Oss_Service> service)
    : FileRunner(request, std::make_shared<Oss_FileLoader>()->Set(*request, std::move(service)), false) {}

}  // namespace keln
