#pragma once

#include <memory>
#include <string>

#include "framework/runtime/net/file_loader.h"
#include "framework/runtime/net/file_runner.h"
#include "framework/runtime/net/memory_loader.h"
#include "platform/json/json.h"

// Resource files from an object-storage bucket. The credentials come only from the start reply or the configuration
// page; nothing here writes them to a file or a log line.

namespace keln {

class Oss_Service;

/// The bucket and credentials of an "oss" object. Not changed once parsed; any thread may read it.
class Oss_Setting final : public IStorageServiceConfig, public std::enable_shared_from_this<Oss_Setting> {
public:
    /// Null for a missing node, and, unless "byUrl" is true, for one that lacks a key: the first missing one is
    /// logged.
    static std::shared_ptr<Oss_Setting> TryParse(const Json& node);

    std::shared_ptr<IStorageService> GetService() const override;

    std::string endpoint;
    std::string bucketName;
    std::string accessKeyId;
    std::string accessKeySecret;
    /// Fetch the same names over HTTP from the request urls instead.
    bool byUrl = false;
};

/// The service of one request: the setting and the request's object name.
class Oss_Service final : public IStorageService {
public:
    explicit Oss_Service(std::shared_ptr<const Oss_Setting> setting) : _set(std::move(setting)) {}

    const std::string& endpoint() const { return _set->endpoint; }
    const std::string& bucketName() const { return _set->bucketName; }
    const std::string& accessKeyId() const { return _set->accessKeyId; }
    const std::string& accessKeySecret() const { return _set->accessKeySecret; }
    bool byUrl() const { return _set->byUrl; }

    std::shared_ptr<IRemoteMemoryLoader> GetLoader(std::shared_ptr<Request> request) override;
    std::shared_ptr<IStorageService> SetName(std::string file) override;
    /// Object keys carry no version.
    std::shared_ptr<IStorageService> SetVersion(int64_t version) override;
    std::string GetUniqueId() const override { return objectName; }
    std::shared_ptr<IRemoteFile> GetFile(std::shared_ptr<Req_File> request) override;
    std::shared_ptr<IRemoteFile> GetAsset(std::shared_ptr<Req_AssetFile> request) override;
    std::shared_ptr<IRemoteFileLoader> GetFileLoader(std::shared_ptr<Req_File> request) override;

    /// Opens the object's body; for the workers.
    HttpStream Open(std::stop_token stop) const;

    std::string objectName;

private:
    const std::shared_ptr<const Oss_Setting> _set;
};

/// An object's whole body in memory, as UTF-8 text when asked.
class Oss_MemoryLoader final : public MemoryLoader {
public:
    Oss_MemoryLoader(std::shared_ptr<Request> request, std::shared_ptr<Oss_Service> service)
        : MemoryLoader(std::move(request)), _obj(std::move(service)) {}

    std::string text() const override;

protected:
    void Prepare() override;
    void Fetch() override;
    /// The message alone, which names no credential.
    void LogFailure(const std::exception& e) const override;

private:
    const std::shared_ptr<Oss_Service> _obj;
};

/// An object into a file.
class Oss_FileLoader final : public FileLoader {
public:
    std::shared_ptr<Oss_FileLoader> Set(const Req_AssetFile& request, std::shared_ptr<Oss_Service> service);
    std::shared_ptr<Oss_FileLoader> Set(const Req_File& request, std::shared_ptr<Oss_Service> service);

protected:
    HttpStream OpenBody(std::stop_token stop) override;
    std::string MismatchText(const HashCode& digest) const override;
    std::string FailureText(const std::exception& e) const override { return e.what(); }
    bool marksDoneAtEnd() const override { return true; }

private:
    std::shared_ptr<Oss_Service> _oss;
};

/// An asset's file from the bucket. It logs nothing itself.
class Oss_Asset final : public FileRunner {
public:
    Oss_Asset(std::shared_ptr<Req_AssetFile> request, std::shared_ptr<Oss_Service> service);
};

/// A file request from the bucket. It logs nothing itself.
class Oss_File final : public FileRunner {
public:
    Oss_File(std::shared_ptr<Req_File> request, std::shared_ptr<Oss_Service> service);
};

}  // namespace keln
