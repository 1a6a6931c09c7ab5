#pragma once

#include <memory>

#include "framework/runtime/net/file_loader.h"
#include "framework/runtime/net/load_runner.h"

namespace keln {

class Request;
class Req_AssetFile;
class Req_File;

/// What the file runners share: one attempt of a file request through its own loader, reporting progress every
/// frame, then completing the request, or failing it for this attempt. An asset whose file is not only on the site
/// completes at once. Main thread.
class FileRunner : public IRemoteFile, public std::enable_shared_from_this<FileRunner> {
public:
    Routine Start() override;
    bool error() const override { return _loader->errorNumber() != 0; }
    bool fatal() const override { return false; }
    int64_t byteLoaded() const override { return _loader->byteLoaded(); }
    int64_t byteTotal() const override { return _loader->byteTotal(); }
    void Dispose() override {}

    const std::shared_ptr<FileLoader>& loader() const { return _loader; }

protected:
    FileRunner(std::shared_ptr<Req_AssetFile> asset, std::shared_ptr<FileLoader> loader, bool logsFailure);
    FileRunner(std::shared_ptr<Req_File> file, std::shared_ptr<FileLoader> loader, bool logsFailure);

private:
    static Routine Run(std::shared_ptr<FileRunner> self);
    Request& request() const;
    void Complete();

    const std::shared_ptr<Req_AssetFile> _asset;
    const std::shared_ptr<Req_File> _file;
    const std::shared_ptr<FileLoader> _loader;
    const bool _logsFailure;
};

/// An asset's file over HTTP.
class HttpAsset final : public FileRunner {
public:
    explicit HttpAsset(std::shared_ptr<Req_AssetFile> request);
    /// Does nothing.
    HttpAsset& AppendVesion() { return *this; }
};

/// A file request over HTTP.
class HttpFile final : public FileRunner {
public:
    explicit HttpFile(std::shared_ptr<Req_File> request);
    /// Does nothing.
    HttpFile& AppendVesion() { return *this; }
};

}  // namespace keln
