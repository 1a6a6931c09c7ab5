#include "framework/runtime/net/file_runner.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_requests.h"

namespace keln {

FileRunner::FileRunner(std::shared_ptr<Req_AssetFile> asset, std::shared_ptr<FileLoader> loader, bool logsFailure)
    : _asset(std::move(asset)), _loader(std::move(loader)), _logsFailure(logsFailure) {}

FileRunner::FileRunner(std::shared_ptr<Req_File> file, std::shared_ptr<FileLoader> loader, bool logsFailure)
    : _file(std::move(file)), _loader(std::move(loader)), _logsFailure(logsFailure) {}

Routine FileRunner::Start() { return Run(shared_from_this()); }

Request& FileRunner::request() const {
    if (_asset) return *_asset;
    return *_file;
}

void FileRunner::Complete() {
    if (_asset) {
        _asset->OnComplete();
    } else {
        _file->OnComplete();
    }
}

Routine FileRunner::Run(std::shared_ptr<FileRunner> self) {
    FileLoader& loader = *self->_loader;
    Request& request = self->request();
    // Packed with the application, or cached already.
    if (self->_asset && self->_asset->asset->storge() != AssetStorge::Remote) {
        self->Complete();
        loader.MarkDone();
        co_return;
    }
    request.OnStart(static_cast<float>(loader.byteTotal()));
    loader.Load();
    while (true) {
        request.OnProgress(static_cast<float>(loader.byteLoaded()), static_cast<float>(loader.byteTotal()));
        if (loader.done()) break;
        co_yield Wait::Frame();
    }
    if (loader.errorNumber() != 0) {
        request.OnError();
        if (self->_logsFailure) GlobalLogger::Error(loader.errmsg());
    } else {
        self->Complete();
    }
}

HttpAsset::HttpAsset(std::shared_ptr<Req_AssetFile> request)
    : FileRunner(request, std::make_shared<Http_FileLoader>()->Set(*request), true) {}

HttpFile::HttpFile(std::shared_ptr<Req_File> request)
    : FileRunner(request, std::make_shared<Http_FileLoader>()->Set(*request), true) {}

}  // namespace keln
