#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/startup/aot_loader.h"
#include "framework/runtime/net/load_runner.h"
#include "platform/core/bytes.h"

// The last tasks of start-up: when the remote version is higher, the remote catalogue's code-module sheet and the
// downloads of what the record lacks; in every start, loading the code modules and the supplementary metadata.

namespace keln {

class Asset_Hotfix;

/// "asm/hotfix/" + name + ".bytes".
std::string HotfixModulePath(std::string_view name);
/// "asm/metadata/" + the module file name less a final ".dll" + ".bytes".
std::string HotfixMetadataPath(std::string_view module);

/// Downloads the remote catalogue of the remote version and keeps its code-module sheet as the loader's `remoteDB`.
/// A catalogue that does not download or decode is an error of the task.
class AppAot_LoadAssetDB final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadAssetDB"; }

    std::shared_ptr<AssetDB> _remote;
};

/// Downloads every entry of the remote sheet that the record lacks at its version, all at once, each on a thread of
/// its own, and puts it in the record. Waits for every download before it ends.
class AppAot_LoadAssembly final : public AppAotTask {
public:
    /// What the download callbacks write. They may run after the task is gone, so they share this with it; `_done`
    /// is raised last, which publishes the other two to the routine that reads it.
    struct Counters {
        std::atomic<int32_t> _done = 0;
        std::atomic<int32_t> _cnt_err = 0;
        std::atomic<bool> error = false;
    };

    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadAssembly"; }

    /// Starts the download of one entry into the cache.
    void load_asset(std::shared_ptr<Asset_Hotfix> asset);

    int32_t _total = 0;
    const std::shared_ptr<Counters> counters = std::make_shared<Counters>();

private:
    std::vector<std::shared_ptr<IRemoteFileLoader>> _loaders;
};

/// Loads the loader's code modules in order, each from the cache when the record names it, else from the package.
class AppAot_LoadHotfix final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadHotfix"; }

    Routine load_assembly();
};

/// Reads the supplementary metadata of the ahead-of-time modules, as the modules are read, and registers each through
/// the loader's callback.
class AppAot_LoadHotMeta final : public AppAotTask {
public:
    Routine Start() override;
    std::string_view className() const override { return "AppAot_LoadHotMeta"; }
};

/// The bytes of a start-up file: the cached copy when the record names it, else the packed one. A recorded copy that
/// is missing, unreadable or not the recorded content throws "read persit {0}.{1} fail", after dropping every such
/// entry from the record, saving it and deleting "assembly_version.ver", so that the next start fetches them again;
/// a packed file that cannot be read throws "read stream {0} fail".
Bytes ReadStartupFile(AppAotLoader& loader, const std::string& path);

/// With the local version from the cache, the record must name exactly the code modules and metadata files that
/// start-up loads. When it lacks one or holds another, it is broken: its copies, the record and "assembly_version.ver"
/// are deleted, logged, and "{record file} broken: {reason}" thrown, so that the next start takes the release again.
void CheckCachedRelease(AppAotLoader& loader);

/// The repair of a recorded copy that cannot be used: `path`'s entry and every other recorded entry whose cached copy
/// is missing or damaged leave the record and the cache; the record is saved and the code-module version forgotten.
void DropBrokenCopies(AppAotLoader& loader, const std::string& path);

}  // namespace keln
