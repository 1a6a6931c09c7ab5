#include "framework/runtime/register_types.h"

#include "framework/runtime/net/download_speed.h"
#include "framework/runtime/net/file_loader.h"
#include "framework/runtime/net/file_runner.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/oss.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "platform/reflect/registration.h"

// Scripts make requests, queue them and read the results, and read or set where resources come from. Runners, which
// step routines, stay with C++: a script cannot make a routine. A direct file load is polled from scripts: its progress
// callback runs on a worker, where no script may run.

namespace keln {
namespace {

void RegisterEnums(Module& module) {
    RegisterEnum<LoadResult>(module, "keln.LoadResult", {{"OK", LoadResult::OK}, {"Error", LoadResult::Error}});
    RegisterEnum<HttpMethod>(module, "keln.HttpMethod", {{"Get", HttpMethod::Get}, {"Post", HttpMethod::Post}});
    RegisterEnum<LoadMode>(module, "keln.LoadMode",
                           {{"LoadRemote", LoadMode::LoadRemote}, {"LoadCache", LoadMode::LoadCache}});
    RegisterEnum<FormType>(module, "keln.FormType", {{"WWW", FormType::WWW}, {"Json", FormType::Json}});
    RegisterEnum<LoadThreadPolicy>(
        module, "keln.LoadThreadPolicy",
        {{"Pooling", LoadThreadPolicy::Pooling}, {"NonePooling", LoadThreadPolicy::NonePooling}});
    RegisterEnum<AssetStorge>(
        module, "keln.AssetStorge",
        {{"Stream", AssetStorge::Stream}, {"Persist", AssetStorge::Persist}, {"Remote", AssetStorge::Remote}});
}

void RegisterInterfaces(Module& module) {
    RegisterClass<IFileAsset>(module, "keln.IFileAsset")
        .Property("id", &IFileAsset::id)
        .Property("hashCode", &IFileAsset::hashCode, &IFileAsset::setHashCode)
        .Property("version", &IFileAsset::version, &IFileAsset::setVersion)
        .Property("fileSize", &IFileAsset::fileSize, &IFileAsset::setFileSize)
        .Property("storge", &IFileAsset::storge, &IFileAsset::setStorge)
        .Property("filePath", &IFileAsset::filePath);
    RegisterClass<StreamLoadCounter>(module, "keln.StreamLoadCounter")
        .Field("streamLoaded", &StreamLoadCounter::streamLoaded);
    RegisterClass<IRemoteFileLoader>(module, "keln.IRemoteFileLoader")
        .Method("Load", &IRemoteFileLoader::Load)
        .Method("SetThreadPolicy", &IRemoteFileLoader::SetThreadPolicy)
        .Method("RetryCount", &IRemoteFileLoader::RetryCount)
        .Method("Abort", &IRemoteFileLoader::Abort)
        .Property("errno", &IRemoteFileLoader::errorNumber)
        .Property("errmsg", &IRemoteFileLoader::errmsg);
    RegisterClass<FileLoader, IRemoteFileLoader>(module, "keln.FileLoader")
        .Property("done", &FileLoader::done)
        .Method("MarkDone", &FileLoader::MarkDone)
        .Property("byteLoaded", &FileLoader::byteLoaded)
        .Property("byteTotal", &FileLoader::byteTotal)
        .Field("hash", &FileLoader::hash)
        .Field("path", &FileLoader::path);
    RegisterClass<Http_FileLoader, FileLoader>(module, "keln.Http_FileLoader")
        .Constructor<>()
        .Field("url", &Http_FileLoader::url)
        .StaticMethod("get_filelength", &Http_FileLoader::get_filelength);
    RegisterClass<Oss_FileLoader, FileLoader>(module, "keln.Oss_FileLoader");
    RegisterClass<IStorageService>(module, "keln.IStorageService")
        .Method("SetName", &IStorageService::SetName)
        .Method("SetVersion", &IStorageService::SetVersion)
        .Method("GetUniqueId", &IStorageService::GetUniqueId)
        .Method("GetFileLoader", &IStorageService::GetFileLoader);
    RegisterClass<IStorageServiceConfig>(module, "keln.IStorageServiceConfig")
        .Method("GetService", &IStorageServiceConfig::GetService);
}

void RegisterRequests(Module& module) {
    RegisterClass<Request, IProgressable>(module, "keln.Request")
        .Method("setDescription", &Request::setDescription)
        .Property("uniqueId", [](const Request& request) { return request.uniqueId(); })
        .Method("ShareRequest", &Request::ShareRequest)
        .Method("OnStart", &Request::OnStart)
        .Method("OnProgress", &Request::OnProgress)
        .Method("OnError", &Request::OnError)
        .Method("Dispose", &Request::Dispose)
        .Field("isDone", &Request::isDone)
        .Field("error", &Request::error)
        .Field("url", &Request::url)
        .Field("method", &Request::method)
        .Field("mode", &Request::mode)
        .Field("form", &Request::form)
        .Field("formType", &Request::formType)
        .Field("storage", &Request::storage)
        .Field("fileSize", &Request::fileSize)
        .Field("priority", &Request::priority);
    RegisterClass<Req_Bytes, Request>(module, "keln.Req_Bytes")
        .Constructor<>()
        .Field("events", &Req_Bytes::events)
        .Field("asset", &Req_Bytes::asset)
        .Field("result", &Req_Bytes::result)
        .Method("OnComplete", [](Req_Bytes& request) { request.OnComplete(); })
        .StaticMethod("From", [](std::shared_ptr<IFileAsset> asset) { return Req_Bytes::From(*asset); });
    RegisterClass<Req_String, Request>(module, "keln.Req_String")
        .Constructor<>()
        .Field("events", &Req_String::events)
        .Field("asset", &Req_String::asset)
        .Field("result", &Req_String::result)
        .Method("OnComplete", [](Req_String& request) { request.OnComplete(); });
    RegisterClass<Req_Json, Request>(module, "keln.Req_Json")
        .Constructor<>()
        .Field("events", &Req_Json::events)
        .Field("asset", &Req_Json::asset)
        .Field("result", &Req_Json::result)
        .Method("OnComplete", [](Req_Json& request) { request.OnComplete(); });
    RegisterClass<Req_AssetFile, Request>(module, "keln.Req_AssetFile")
        .Constructor<std::shared_ptr<IFileAsset>, std::shared_ptr<StreamLoadCounter>>()
        .Field("asset", &Req_AssetFile::asset)
        .Field("catalogue", &Req_AssetFile::catalogue)
        .Method("AddListener", &Req_AssetFile::AddListener)
        .Method("OnComplete", &Req_AssetFile::OnComplete);
    RegisterClass<Req_File, Request>(module, "keln.Req_File")
        .Constructor<std::string, HashCode>()
        .Constructor([](std::shared_ptr<IFileAsset> asset) { return std::make_shared<Req_File>(*asset); })
        .Field("saveFile", &Req_File::saveFile)
        .Property("fileHashCode", &Req_File::fileHashCode)
        .Method("AddListener", &Req_File::AddListener)
        .Method("DirectLoader", &Req_File::DirectLoader)
        .Method("OnComplete", &Req_File::OnComplete);
}

void RegisterQueue(Module& module) {
    RegisterClass<LoadQueue>(module, "keln.LoadQueue")
        .Constructor<>()
        .Constructor<int32_t>()
        .Method("Load", [](LoadQueue& queue, std::shared_ptr<Request> request) { return queue.Load<Request>(request); })
        .Method("Load", [](LoadQueue& queue, std::shared_ptr<Request> request,
                           bool start) { return queue.Load<Request>(request, start); })
        // With a completion, for each request kind that delivers its body in memory; the request picks the form.
        .Method("Load", [](LoadQueue& queue, std::shared_ptr<Req_Bytes> request, Req_Bytes::DownloadCallback callback,
                           bool start) { return queue.Load<Bytes, Req_Bytes>(request, std::move(callback), start); })
        .Method("Load",
                [](LoadQueue& queue, std::shared_ptr<Req_String> request, Req_String::DownloadCallback callback,
                   bool start) { return queue.Load<std::string, Req_String>(request, std::move(callback), start); })
        .Method("Load", [](LoadQueue& queue, std::shared_ptr<Req_Json> request, Req_Json::DownloadCallback callback,
                           bool start) { return queue.Load<Json, Req_Json>(request, std::move(callback), start); })
        .Method("LoadAsset", &LoadQueue::LoadAsset)
        .Method("Start", &LoadQueue::Start)
        .Method("ClearRequest", &LoadQueue::ClearRequest)
        .Method("Empty", &LoadQueue::Empty)
        .Property("idles", [](const LoadQueue& queue) { return queue.idles().ToString(); })
        .Property("waiting", [](const LoadQueue& queue) { return queue.waiting().ToString(); })
        .Property("running", [](const LoadQueue& queue) { return queue.running().ToString(); });
}

void RegisterSite(Module& module) {
    using namespace RemoteAssetSite;
    RegisterStatic(module, "keln.RemoteAssetSite")
        .StaticField("RESOURCE_KEY", &RESOURCE_KEY)
        .StaticField("REMOTE_KEY", &REMOTE_KEY)
        .StaticField("HOT_ASSET", &HOT_ASSET)
        .StaticProperty("SiteRoot", &SiteRoot, &setSiteRoot)
        .StaticProperty("PlatformRoot", &PlatformRoot, &setPlatformRoot)
        .StaticProperty("ResourceRoot", &ResourceRoot, &setResourceRoot)
        .StaticProperty("s_storage_config", &s_storage_config, &setStorageConfig)
        .StaticProperty("storageConfigRetriever", &storageConfigRetriever, &setStorageConfigRetriever)
        .StaticProperty("sdk_parsed", &sdk_parsed)
        .StaticMethod("GetStorage", &GetStorage)
        .StaticMethod("ObjectName", &ObjectName)
        .StaticMethod("UriToFileName", &UriToFileName)
        .StaticMethod("ParseSkdInfo", &ParseSkdInfo)
        .StaticMethod("ParseConfigInfo", &ParseConfigInfo);
    RegisterClass<Oss_Setting, IStorageServiceConfig>(module, "keln.Oss_Setting")
        .Field("endpoint", &Oss_Setting::endpoint)
        .Field("bucketName", &Oss_Setting::bucketName)
        .Field("byUrl", &Oss_Setting::byUrl)
        .StaticMethod("TryParse", &Oss_Setting::TryParse);
    RegisterClass<Oss_Service, IStorageService>(module, "keln.Oss_Service")
        .Field("objectName", &Oss_Service::objectName)
        .Property("endpoint", &Oss_Service::endpoint)
        .Property("bucketName", &Oss_Service::bucketName)
        .Property("byUrl", &Oss_Service::byUrl);
    RegisterClass<DownloadSpeed>(module, "keln.DownloadSpeed")
        .Constructor<>()
        .Field("speed", &DownloadSpeed::speed)
        .Method("Update", &DownloadSpeed::Update)
        .Method("Clear", &DownloadSpeed::Clear);
    RegisterClass<FileRotate>(module, "keln.FileRotate")
        .Constructor<std::string>()
        .Method("TryRotate", &FileRotate::TryRotate)
        .Method("Rotate", &FileRotate::Rotate);
}

}  // namespace

void RegisterNetTypes(Module& module) {
    RegisterEnums(module);
    RegisterInterfaces(module);
    RegisterRequests(module);
    RegisterQueue(module);
    RegisterSite(module);
}

}  // namespace keln
