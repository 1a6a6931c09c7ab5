#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/catalogue/file_record.h"
#include "framework/foundation/runtime/simple_event.h"
#include "framework/runtime/net/load_runner.h"
#include "platform/content/bundle.h"

namespace keln {

class BundleCollection;
class Req_AssetBundle;

/// An asset bundle file: where it lies, its hash and version, the bundles it needs, how many load tasks pin it, and
/// its engine bundle once open. Opened synchronously from a local file (`Read`) or in the background by a request on
/// the catalogue's download queue (`Load`); unloaded, with every object loaded from it, when the last pin goes and it
/// is not kept forever. Made through `std::make_shared`. Main thread.
class Asset_Bundle final : public Asset, public FileRecord, public std::enable_shared_from_this<Asset_Bundle> {
public:
    enum class Status : int32_t { Nothing = 0, Loading = 1, Error = 2, Loaded = 3 };
    /// Raised with the record and how its open ended, inside `Load`/`Read` or when its request completes.
    using LoadEvent = SimpleEvent<std::shared_ptr<Asset_Bundle>, LoadResult>;
    using LoadListener = Delegate<void(std::shared_ptr<Asset_Bundle>, LoadResult)>;

    /// Set to the catalogue's version when the record is read; scripts may change it.
    int64_t installVersion = 0;
    std::vector<std::string> dependencies;
    Status _status = Status::Nothing;
    /// The number of pins; never below 0.
    int32_t _refcount = 0;
    /// Keeps the bundle open at 0 pins; set by script code.
    bool keepForever = false;
    /// The open engine bundle; it reads as none once the engine has destroyed it.
    Ref<Bundle> nativeBundle;

    AssetType type() const override { return AssetType::Bundle; }
    std::string id() const override { return file; }
    std::string filePath() const override { return file; }
    bool available() const override { return static_cast<bool>(nativeBundle); }
    bool loading() const { return _status == Status::Loading; }
    /// Unpins fully, drops `keepForever` and runs the unload check.
    void Destory() override;
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

    /// The packed root for `Stream`, the cache root otherwise, "/" and the path.
    std::string fileURL() const;
    /// The file that is opened: `fileURL`, and for `Persist` a dot and the hash. Empty when the cached copy's path
    /// would lead out of the cache.
    std::string localFile() const;

    void Use();
    /// Logs "{0} ref count is negtive {1}" and stays at 0 when the count would fall below it; then the unload check.
    void Release();

    /// A listener added again moves to the end and still runs once.
    void AddListener(const LoadListener& callback) { _event.AddListener(callback); }
    void RemoveListener(const LoadListener& callback) { _event.RemoveListener(callback); }

    /// Queues a bundle request when nothing has been tried yet; repeats the result at once when the record is open
    /// or has failed; nothing while loading.
    void Load() { Load(false); }
    void Load(bool startImmediatorly);
    /// Opens the local file now, unless the record is loading or on the resource site (then `Load(false)`).
    void Read();

    /// The dependencies found in the catalogue, in list order, then this record.
    void FindRelatedBundleData(BundleCollection& to);
    /// The dependencies found in the catalogue, in list order, worked out once; unknown names and this record are
    /// logged and left out. A dependency's own dependencies are not followed.
    std::vector<std::shared_ptr<Asset_Bundle>> relatedBundles();

    /// Whether the cached copy is missing, of another length than `fileSize` or of another MD5 than `hashCode`.
    bool FileCorrupted() const;

    /// The completion of the request that `Load` queued.
    void on_bundle_loaded(std::shared_ptr<Req_AssetBundle> req);

private:
    void CheckUnload();
    void Raise(LoadResult result);

    LoadEvent _event;
    /// Weak, as bundles may need each other; the catalogue's sheet holds them.
    std::optional<std::vector<std::weak_ptr<Asset_Bundle>>> _related;
};

}  // namespace keln
