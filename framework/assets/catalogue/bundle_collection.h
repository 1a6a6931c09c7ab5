#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/runtime/tasks/co_task.h"

namespace keln {

class BundleCollectionLoader;

/// The bundles one load task needs, each once, in the order they were added. `Lock` pins every member once and
/// `Unlock` lets them go; while pinned, nothing can be added. Main thread.
class BundleCollection {
public:
    using const_iterator = std::vector<std::shared_ptr<Asset_Bundle>>::const_iterator;

    BundleCollection() = default;
    BundleCollection(const BundleCollection&) = delete;
    BundleCollection& operator=(const BundleCollection&) = delete;
    /// Unlocks.
    ~BundleCollection();

    /// Throws `InvalidOperationError` "Collection used" while pinned; a member added again stays once.
    void Add(const std::shared_ptr<Asset_Bundle>& bundle);
    bool Remove(const std::shared_ptr<Asset_Bundle>& bundle);
    bool Contains(const std::shared_ptr<Asset_Bundle>& bundle) const;
    /// Into `array` from `arrayIndex`, which must leave room for every member.
    void CopyTo(std::vector<std::shared_ptr<Asset_Bundle>>& array, int32_t arrayIndex) const;
    int32_t Count() const { return static_cast<int32_t>(_bundles.size()); }
    bool IsReadOnly() const { return false; }
    /// `Unlock`.
    void Clear() { Unlock(); }
    const_iterator begin() const { return _bundles.begin(); }
    const_iterator end() const { return _bundles.end(); }
    const std::vector<std::shared_ptr<Asset_Bundle>>& bundles() const { return _bundles; }

    bool used() const { return _used; }
    /// Pins every member once; nothing when pinned already.
    void Lock();
    /// Releases every member when pinned, and empties the collection in any case.
    void Unlock();

    /// A loader over the members, started with its `Load`: background opens through the download queue.
    std::shared_ptr<BundleCollectionLoader> Load() const;
    /// A loader started with its `Read`: local bundles open at once, the others through the queue.
    std::shared_ptr<BundleCollectionLoader> Read() const;

private:
    std::vector<std::shared_ptr<Asset_Bundle>> _bundles;
    std::unordered_set<const Asset_Bundle*> _members;
    bool _used = false;
};

/// Opens a set of bundles and reports done, progress and error. It holds the members while it runs, and listens to
/// them weakly: a loader that its caller dropped is no longer told. Made through `std::make_shared`. Main thread.
class BundleCollectionLoader final : public ICoTask, public std::enable_shared_from_this<BundleCollectionLoader> {
public:
    explicit BundleCollectionLoader(std::vector<std::shared_ptr<Asset_Bundle>> bundles);

    /// Each member that is not open loads through the download queue, which is started once; returns this loader.
    std::shared_ptr<BundleCollectionLoader> Load();
    /// Each member that is not open is read from its local file; those on the resource site, loading, or that fail to
    /// open go through the queue. Returns this loader.
    std::shared_ptr<BundleCollectionLoader> Read();

    float progress() const override { return _progress; }
    bool isDone() const override { return _isDone; }
    bool error() const override { return _error; }
    /// "" when nothing failed, else one "{0} load fail\r\n" line per failed bundle.
    std::string errmsg() const override { return _errmsg; }
    int32_t total() const { return _total; }
    int32_t loaded() const { return _loaded; }

    /// The load event of a member.
    void on_loaded(std::shared_ptr<Asset_Bundle> bundle, LoadResult result);

private:
    /// Listens to and loads each of `awaited`, counted in full before any of them can answer.
    void Await(const std::vector<std::shared_ptr<Asset_Bundle>>& awaited);

    std::vector<std::shared_ptr<Asset_Bundle>> _bundles;
    std::string _errmsg;
    bool _isDone = false;
    bool _error = false;
    float _progress = 0;
    int32_t _total = 0;
    int32_t _loaded = 0;
};

}  // namespace keln
