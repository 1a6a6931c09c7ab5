/*
 * Fetches the code modules of a newer release and loads modules and metadata into the runtime. The
 * remote sheet is compared with the loader's record to pick the downloads; loader threads report
 * back through shared atomic counters while the routine polls them. Loading goes through
 * ReadStartupFile, which takes a file from the cache if the record names it and from the package
 * otherwise. When a cached file turns out bad, the record entry, the copy and the version file are
 * dropped and an error is thrown, so that the next start can repair the cache.
 */
#include "framework/assets/startup/assembly_tasks.h"

#include <fmt/core.h>

#include <filesystem>
#include <optional>
#include <set>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/startup/aot_tasks.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/resources/protected_code.h"
#include "framework/foundation/runtime/file_hash.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_requests.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/safe_path.h"

namespace keln {

std::string HotfixModulePath(std::string_view name) { return fmt::format("asm/hotfix/{0}.bytes", name); }

// The ending is optional in the name: both "Core.dll" and "Core" give "asm/metadata/Core.bytes".
std::string HotfixMetadataPath(std::string_view module) {
    if (module.ends_with(".dll")) module.remove_suffix(4);
    return fmt::format("asm/metadata/{0}.bytes", module);
}

// --- The remote code-module sheet

Routine AppAot_LoadAssetDB::Start() {
    // The version step has fetched the catalogue already, to check the release's signature over it.
    if (entity->remoteDB) {
        isDone = true;
        co_return;
    }
    const VersionData remote = entity->remoteVer;
    const std::string path = remote.directory() + "/" + std::string(AssetDBReader::NAME);
    // The request goes by the remote version's own directory, and its storage is told that version
    // too, so the catalogue is tied to the release just compared.
    auto request = std::make_shared<Req_Bytes>();
    request->url = RemoteAssetSite::ResourceRoot() + "/" + path;
    request->fileSize = 1000;
    request->mode = LoadMode::LoadCache;
    if (const std::shared_ptr<IStorageService> storage = RemoteAssetSite::GetStorage()) {
        request->storage = storage->SetVersion(remote.version)->SetName(RemoteAssetSite::ObjectName(path));
    }
    const std::shared_ptr<Req_Bytes> running =
        AssetDB::loader().Load<Bytes, Req_Bytes>(std::move(request), nullptr, true);
    while (!running->isDone) {
        progress = RequestProgress(*running);
        co_yield Wait::Frame();
    }
    isDone = true;
    if (running->error) {
        error = true;
        errmsg = "remote bundle.ver download error";
        co_return;
    }
    // A catalogue that does not decode must not count as an update: the records would be written over nothing.
    _remote = std::make_shared<AssetDB>();
    std::string failure;
    try {
        // Only the code-module sheet is decoded, since AppAot_LoadAssembly needs no other. A false
        // result and a thrown error both end up in `failure`.
        if (!AssetDBDecoder(*_remote, std::vector<AssetType>{AssetType::Hotfix}).Decode(running->asset)) {
            failure = "no catalogue";
        }
    } catch (const Error& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        _remote.reset();
        error = true;
        errmsg = "remote bundle.ver decode error: " + failure;
        co_return;
    }
    // Handed over only after a complete decode; the download task takes a null remoteDB to mean
    // that there is nothing to fetch.
    entity->remoteDB = _remote;
}

// --- Downloads

Routine AppAot_LoadAssembly::Start() {
    std::vector<std::shared_ptr<Asset_Hotfix>> downloads;
    if (entity->remoteDB) {
        if (const AssetSheet* sheet = entity->remoteDB->Sheet(AssetType::Hotfix)) {
            for (const std::shared_ptr<Asset_Hotfix>& asset : sheet->ToArray<Asset_Hotfix>()) {
                const AssemblyCache* held = entity->asmRecord.assemblies.Find(asset->file);
                // With version 7 held, a remote 7 is skipped and a remote 9 is downloaded. The
                // comparison is per file, so an update fetches just the files that changed or are
                // new.
                if (held && held->version >= asset->version()) continue;
                downloads.push_back(asset);
                // Recorded in memory before the download has run. That holds because a failed
                // download ends this task in error, the runner then halts, and WriteRecords is not
                // reached.
                entity->asmRecord.assemblies.Put({asset->file, asset->version(), asset->hashCode(), asset->fileSize()});
            }
        }
    }
    // Nothing to fetch is a success: RunGroup still writes the records, which moves the cached
    // version file up to the remote version.
    if (downloads.empty()) co_return;
    // Set before the first download starts, as the loop below compares against it.
    _total = static_cast<int32_t>(downloads.size());
    for (const std::shared_ptr<Asset_Hotfix>& asset : downloads) load_asset(asset);
    // The acquire load pairs with the release increment in the callback: once the count reaches
    // the total, the error flag and error count written before each increment are visible, so the
    // flag can be read relaxed below. With 3 of 4 files done, progress is 0.75.
    while (counters->_done.load(std::memory_order_acquire) < _total) {
        progress = static_cast<float>(counters->_done.load(std::memory_order_acquire)) / static_cast<float>(_total);
        co_yield Wait::Frame();
    }
    isDone = true;
    _loaders.clear();
    if (counters->error.load(std::memory_order_relaxed)) {
        error = true;
        errmsg = fmt::format("load status , done {0}, error:{1}, total:{2}", counters->_done.load(),
                             counters->_cnt_err.load(), _total);
    }
}

void AppAot_LoadAssembly::load_asset(std::shared_ptr<Asset_Hotfix> asset) {
    asset->setStorge(AssetStorge::Persist);
    // The request refuses a path that would leave the cache: it names no file, and every attempt fails.
    auto request = std::make_shared<Req_File>(*asset);
    const std::shared_ptr<IRemoteFileLoader> loader = request->DirectLoader();
    loader->SetThreadPolicy(LoadThreadPolicy::NonePooling);
    loader->RetryCount(3);
    // The loader calls back from its own thread while it lives, so a plain pointer to it is good there, and the
    // callback does not keep the loader that holds it.
    IRemoteFileLoader* self = loader.get();
    // Runs for every progress report but counts only the final one. It captures the counters by
    // shared pointer, not the task, so they stay valid however long the callback lives.
    ProgressCallback progress([shared = counters, asset, self](int64_t, bool done) {
        if (!done) return;
        if (self->errorNumber() == 0) {
            asset->setStorge(AssetStorge::Persist);
        } else {
            shared->error.store(true, std::memory_order_relaxed);
            shared->_cnt_err.fetch_add(1, std::memory_order_relaxed);
            GlobalLogger::Error(asset->file + " load fail, " + self->errmsg());
        }
        // Failed downloads are counted too, otherwise the waiting loop would never end. It comes
        // last, so that the error fields are published with it.
        shared->_done.fetch_add(1, std::memory_order_release);
    });
    loader->SetProgress(progress);
    // Held by the task before loading starts, since the callback's plain pointer is good only
    // while the loader lives.
    _loaders.push_back(loader);
    loader->Load();
}

// --- Loading

namespace {

/// The cached copy's content when it is there and is what the record says; none otherwise.
std::optional<Bytes> ReadCachedCopy(const AssemblyCache& entry) {
    try {
        Bytes bytes;
        // The hash is part of the name: id "asm/hotfix/Core.bytes" is looked for as
        // "asm/hotfix/Core.bytes." plus the hash text, so copies of different content do not
        // overwrite each other.
        if (!FileTools::ReadFile(SafeJoin(HotfixDll::cacheRoot(), entry.id + "." + entry.hash.ToString()), bytes)) {
            return std::nullopt;
        }
        // The content is hashed again on every read, so a truncated or altered copy counts as
        // absent.
        if (HashCode::Parse(FileHash::ComputeMD5(bytes)) != entry.hash) return std::nullopt;
        return bytes;
    } catch (const Error& e) {
        Log::Warning(fmt::format("cached {0} unreadable: {1}", entry.id, e.what()));
        return std::nullopt;
    }
}

void RemoveCachedCopy(const AssemblyCache& entry) {
    // The id comes from the record file, so it is checked before it becomes part of a path to
    // delete; an id that fails the check deletes nothing.
    if (!IsSafeRelativePath(entry.id)) return;
    std::error_code ignored;
    std::filesystem::remove(HotfixDll::cacheRoot() + "/" + entry.id + "." + entry.hash.ToString(), ignored);
}

}  // namespace

// Drops `path` even if its copy reads well, as the runtime may have refused it, along with every
// other entry whose copy fails the hash check. Good entries stay, so the next update skips them
// when the remote version is no newer.
void DropBrokenCopies(AppAotLoader& loader, const std::string& path) {
    // Collected as copies in a first pass, because Remove changes the container that the loop
    // walks and would invalidate references into it.
    std::vector<AssemblyCache> broken;
    for (const AssemblyCache& entry : loader.asmRecord.assemblies) {
        if (entry.id == path || !ReadCachedCopy(entry)) broken.push_back(entry);
    }
    for (const AssemblyCache& entry : broken) {
        RemoveCachedCopy(entry);
        loader.asmRecord.assemblies.Remove(entry.id);
    }
    try {
        loader.asmRecord.Write(HotfixDll::asmRecordFile());
    } catch (const Error& e) {
        Log::Error(e.what());
    }
    std::error_code ignored;
    // Removed even if the record could not be written. The next start then compares against the
    // packed version, so a remote release above that one is updated to again.
    std::filesystem::remove(HotfixDll::asmVersionFile(), ignored);
}

namespace {

/// Why the record cannot be the release that the cached version file names; empty when it can.
std::string RecordFault(const AppAotLoader& loader) {
    // A set, so a name listed twice is expected just once.
    std::set<std::string> expected;
    for (const std::string& name : loader.assemblies()) expected.insert(HotfixModulePath(name));
    for (const std::string& name : loader.metadatas()) expected.insert(HotfixMetadataPath(name));
    for (const std::string& path : expected) {
        if (!loader.asmRecord.assemblies.Contains(path)) return fmt::format("it lacks {0}", path);
    }
    // The reverse check: a leftover entry also means that the record is not exactly the set of
    // files start-up asks for.
    for (const AssemblyCache& entry : loader.asmRecord.assemblies) {
        if (!expected.contains(entry.id)) return fmt::format("it holds {0}, which start-up does not load", entry.id);
    }
    return {};
}

}  // namespace

void CheckCachedRelease(AppAotLoader& loader) {
    // Without a cached version file, files that the record lacks may come from the package, so a
    // partial record is no fault.
    if (!loader.localFromCache()) return;
    const std::string fault = RecordFault(loader);
    if (fault.empty()) return;
    // Taking the files it lacks from the package would run two releases at once: the next start takes the release
    // again instead.
    for (const AssemblyCache& entry : loader.asmRecord.assemblies) RemoveCachedCopy(entry);
    loader.asmRecord.assemblies.Clear();
    std::error_code ignored;
    std::filesystem::remove(HotfixDll::asmRecordFile(), ignored);
    std::filesystem::remove(HotfixDll::asmVersionFile(), ignored);
    const std::string message = fmt::format("{0} broken: {1}", HotfixDll::asmRecordFile(), fault);
    GlobalLogger::Error(message + "; dropped with " + HotfixDll::asmVersionFile() + ", the next start updates again");
    throw FormatError(message);
}

Bytes ReadStartupFile(AppAotLoader& loader, const std::string& path) {
    // A recorded file is never replaced by the packed one: if its copy is bad this throws, since
    // the packed file may belong to another release.
    if (const AssemblyCache* entry = loader.asmRecord.assemblies.Find(path)) {
        std::optional<Bytes> bytes = ReadCachedCopy(*entry);
        if (bytes) return std::move(*bytes);
        // Built before DropBrokenCopies, which removes the entry and leaves the pointer dangling.
        const std::string message = fmt::format("read persit {0}.{1} fail", path, entry->hash.ToString());
        DropBrokenCopies(loader, path);
        throw IoError(message);
    }
    std::optional<Bytes> bytes;
    if (!CppFileTools::ReadAsset(FileTools::streamAssetAssetsPath(), path, static_cast<CppFileReadMode>(0), bytes) ||
        !bytes) {
        throw IoError(fmt::format("read stream {0} fail", path));
    }
    return std::move(*bytes);
}

Routine AppAot_LoadHotfix::Start() {
    Routine modules = load_assembly();
    co_await modules;
}

Routine AppAot_LoadHotfix::load_assembly() {
    // Checked before the first module is loaded, so a bad record stops start-up while no module of
    // the release is running yet.
    CheckCachedRelease(*entity);
    const std::vector<std::string> names = entity->assemblies();
    for (const std::string& name : names) {
        Routine pause = BreakStep::Pause("load_assembly " + name);
        co_await pause;
        const std::string key = HotfixModulePath(name);
        const Bytes bytes = ReadStartupFile(*entity, key);
        Module* module = nullptr;
        try {
            module = &ProtectedCode::LoadAssembly(bytes);
        } catch (const Error& e) {
            GlobalLogger::Error(e);
            // A cached module that the runtime refuses is fetched again by the next start.
            if (entity->asmRecord.assemblies.Contains(key)) DropBrokenCopies(*entity, key);
        }
        // Thrown outside the handler, after the cache has been tidied; the modules that follow are
        // not loaded.
        if (!module) throw FormatError(fmt::format("Assembly [{0}] from buffer fail", name));
        HotfixDll::hotAssemblies().push_back(module);
    }
}

Routine AppAot_LoadHotMeta::Start() {
    const std::vector<std::string> names = entity->metadatas();
    for (const std::string& name : names) {
        const std::string file = HotfixMetadataPath(name);
        Routine pause = BreakStep::Pause("load meta:" + name);
        co_await pause;
        Bytes bytes = ReadStartupFile(*entity, file);
        const UpLoadHotfixMetaCallback& upload = entity->metaUploader();
        // The callback is tested before it is called. Without one, or with a result other than 0,
        // the file is left out of the uploaded set and the loop goes on, whereas a file that
        // cannot be read throws above.
        if (upload && upload(std::move(bytes), file) == 0) HotfixDll::hotMetaUploaded().insert(file);
    }
}

}  // namespace keln
