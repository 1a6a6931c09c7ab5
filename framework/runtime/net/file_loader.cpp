#include "framework/runtime/net/file_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/net/server_tools.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/atomic_file.h"
#include "platform/core/safe_path.h"
#include "platform/crypto/digest.h"

namespace keln {
namespace {

namespace fs = std::filesystem;

constexpr size_t kWriteBatch = 256 * 1024;

/// What killed runs left in a folder goes the first time this process loads into it.
void SweepOnce(const std::string& folder) {
    struct Swept {
        std::mutex lock;
        std::set<std::string> folders;
    };
    // Never freed: made on a worker's first load, it would go before the exit handler that joins the workers.
    static auto& swept = *new Swept;
    {
        const std::lock_guard hold(swept.lock);
        if (!swept.folders.insert(folder).second) return;
    }
    AtomicFile::SweepTemporaries(folder);
}

}  // namespace

void FileLoader::Load() {
    std::shared_ptr<FileLoader> self = shared_from_this();
    Action work([self] { self->LoadAll(); });
    if (_policy == LoadThreadPolicy::NonePooling) {
        ThreadSystem::RunClean(std::move(work));
    } else {
        ThreadSystem::Run(std::move(work));
    }
}

void FileLoader::Abort() {
    _aborted.store(true, std::memory_order_release);
    _stop.request_stop();
}

std::string FileLoader::errmsg() const {
    const std::lock_guard hold(_messageLock);
    return _errmsg;
}

void FileLoader::SetFailure(std::string message) {
    {
        const std::lock_guard hold(_messageLock);
        _errmsg = std::move(message);
    }
    _errno.store(-1, std::memory_order_release);
}

void FileLoader::LoadAll() {
    std::shared_ptr<std::vector<uint8_t>> buffer = RemoteBufferPool::Obtain();
    // At least one attempt, or a load of none would report success with no file.
    const int32_t attempts = std::max(_retry, 1);
    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        Attempt(*buffer);
        if (errorNumber() == 0 || _aborted.load(std::memory_order_acquire)) break;
    }
    if (marksDoneAtEnd()) MarkDone();
    RemoteBufferPool::Release(std::move(buffer));
    if (_progress) _progress(0, true);
}

void FileLoader::Attempt(std::span<uint8_t> buffer) {
    _done.store(false, std::memory_order_release);
    _errno.store(0, std::memory_order_release);
    {
        const std::lock_guard hold(_messageLock);
        _errmsg.clear();
    }
    try {
        Transfer(buffer);
    } catch (const std::exception& e) {
        SetFailure(_aborted.load(std::memory_order_acquire) ? std::string("Aborted") : FailureText(e));
    }
    MarkDone();
}

void FileLoader::Transfer(std::span<uint8_t> buffer) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        SetFailure(fmt::format("saveFile[{0}] is null", path));
        return;
    }
    const std::string folder = path.substr(0, slash);
    // A link planted in the data folder (at "cache/asm/hotfix", or as "cache" itself) would have the file land
    // wherever it points.
    if (FileTools::started() && path.starts_with(FileTools::persistentPath() + "/") &&
        !LeadsThroughNoLink(FileTools::persistentPath(), path)) {
        SetFailure(fmt::format("saveFile[{0}] leads through a link", path));
        return;
    }
    fs::create_directories(folder);
    if (fs::exists(path)) return;
    SweepOnce(folder);

    Prepare();
    _byteLoaded.store(0, std::memory_order_relaxed);
    HttpStream body = OpenBody(_stop.get_token());
    // The body goes to a temporary that takes the final name only once it is whole and proved.
    AtomicFile file(path);
    // Pieces are written in batches: one system call for each small piece would cost more than the digest.
    Bytes batch;
    batch.reserve(kWriteBatch);
    Md5Hasher digest;
    int64_t loaded = 0;
    while (const size_t count = body.Read(buffer)) {
        if (_aborted.load(std::memory_order_acquire)) {
            SetFailure("Aborted");
            return;
        }
        const ByteSpan piece(buffer.data(), count);
        digest.Update(piece);
        if (batch.size() + count > kWriteBatch) {
            file.Write(batch);
            batch.clear();
        }
        batch.insert(batch.end(), piece.begin(), piece.end());
        loaded += static_cast<int64_t>(count);
        _byteLoaded.store(loaded, std::memory_order_relaxed);
        if (_progress) _progress(static_cast<int64_t>(count), false);
    }
    file.Write(batch);
    const HashCode received = HashCode::FromBytes(digest.Finish());
    if (received != hash) {
        SetFailure(MismatchText(received));
        return;
    }
    file.Commit();
}

std::shared_ptr<Http_FileLoader> Http_FileLoader::Set(const Req_File& request) {
    url = request.url;
    path = request.saveFile;
    hash = request.fileHashCode();
    setByteTotal(request.fileSize);
    return std::static_pointer_cast<Http_FileLoader>(shared_from_this());
}

std::shared_ptr<Http_FileLoader> Http_FileLoader::Set(const Req_AssetFile& request) {
    url = request.url;
    path = CacheFileOf(*request.asset).value_or("");
    hash = request.asset->hashCode();
    setByteTotal(request.asset->fileSize());
    return std::static_pointer_cast<Http_FileLoader>(shared_from_this());
}

int64_t Http_FileLoader::get_filelength(const std::string& url) {
    HttpCall call = ServerTools::CreateRequest(url);
    call.verb = HttpVerb::Head;
    return HttpStream::Open(std::move(call)).length();
}

void Http_FileLoader::Prepare() {
    // For progress only: a length that is unknown or 0 still lets the transfer go on, and the digest decide.
    if (byteTotal() == 0) setByteTotal(get_filelength(url));
}

HttpStream Http_FileLoader::OpenBody(std::stop_token stop) {
    return HttpStream::Open(ServerTools::CreateRequest(url), std::move(stop));
}

std::string Http_FileLoader::MismatchText(const HashCode& digest) const {
    return fmt::format("src:{0}.hash={1}\r\n:dst:{2}.hash={3}", url, hash.ToString(), path, digest.ToString());
}

std::string Http_FileLoader::FailureText(const std::exception& e) const {
    return "File Aysn Error: url=" + url + "\r\n" + fmt::format("totalLength={0}\r\n", byteLoaded()) +
           fmt::format("message={0}", e.what());
}

namespace RemoteBufferPool {
namespace {

struct Pool {
    std::mutex lock;
    std::vector<std::shared_ptr<std::vector<uint8_t>>> spare;
};

Pool& GetPool() {
    // Never freed: a worker may give its buffer back while the process ends.
    static auto& pool = *new Pool;
    return pool;
}

}  // namespace

std::shared_ptr<std::vector<uint8_t>> Obtain() {
    Pool& pool = GetPool();
    {
        const std::lock_guard hold(pool.lock);
        if (!pool.spare.empty()) {
            std::shared_ptr<std::vector<uint8_t>> buffer = std::move(pool.spare.back());
            pool.spare.pop_back();
            return buffer;
        }
    }
    return std::make_shared<std::vector<uint8_t>>(kBufferSize);
}

void Release(std::shared_ptr<std::vector<uint8_t>> buffer) {
    if (!buffer) return;
    Pool& pool = GetPool();
    const std::lock_guard hold(pool.lock);
    pool.spare.push_back(std::move(buffer));
}

}  // namespace RemoteBufferPool
}  // namespace keln
