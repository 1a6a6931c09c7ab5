/*
 * Groups bundles so that they can be pinned, released and loaded together. The collection keeps a
 * vector for order and a set of raw pointers for quick membership tests, and both must change
 * together. `Load` and `Read` hand a copy of the vector to a separate loader, which listens to
 * each bundle that is not yet open and counts the answers in `on_loaded`. Loading does not pin
 * anything; that is the work of `Lock`.
 */
#include "framework/assets/catalogue/bundle_collection.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/core/error.h"

namespace keln {

BundleCollection::~BundleCollection() { Unlock(); }

void BundleCollection::Add(const std::shared_ptr<Asset_Bundle>& bundle) {
    if (_used) throw InvalidOperationError("Collection used");
    if (!bundle) throw ArgumentError("a bundle collection holds no null");
    // The set decides: only a pointer that was newly inserted is appended to the vector.
    if (_members.insert(bundle.get()).second) _bundles.push_back(bundle);
}

bool BundleCollection::Remove(const std::shared_ptr<Asset_Bundle>& bundle) {
    if (!bundle || _members.erase(bundle.get()) == 0) return false;
    std::erase(_bundles, bundle);
    // Its pin would otherwise outlive the collection.
    if (_used) bundle->Release();
    return true;
}

bool BundleCollection::Contains(const std::shared_ptr<Asset_Bundle>& bundle) const {
    return bundle && _members.contains(bundle.get());
}

void BundleCollection::CopyTo(std::vector<std::shared_ptr<Asset_Bundle>>& array, int32_t arrayIndex) const {
    // The order of the tests matters. A negative index is refused before the cast, and one past
    // the end before the unsigned subtraction could wrap. With 3 members, an array of 5 and index
    // 3, only 2 places remain, so it throws.
    if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size() ||
        array.size() - static_cast<size_t>(arrayIndex) < _bundles.size()) {
        throw ArgumentOutOfRangeError("arrayIndex", fmt::format("{} members do not fit from {} into {}",
                                                                _bundles.size(), arrayIndex, array.size()));
    }
    std::copy(_bundles.begin(), _bundles.end(), array.begin() + arrayIndex);
}

void BundleCollection::Lock() {
    if (_used) return;
    // Set before the pins are taken, so `Add` already refuses while `Use` runs.
    _used = true;
    for (const auto& bundle : _bundles) bundle->Use();
}

void BundleCollection::Unlock() {
    // The members move to a local first, so the collection is already empty and unpinned when the
    // `Release` calls begin, and the bundles stay alive until the last one.
    const auto members = std::move(_bundles);
    _bundles.clear();
    _members.clear();
    // Reads and clears the flag in one step: members that were never pinned are not released, and
    // a second `Unlock` releases nothing.
    if (!std::exchange(_used, false)) return;
    for (const auto& bundle : members) bundle->Release();
}

std::shared_ptr<BundleCollectionLoader> BundleCollection::Load() const {
    return std::make_shared<BundleCollectionLoader>(_bundles)->Load();
}

std::shared_ptr<BundleCollectionLoader> BundleCollection::Read() const {
    return std::make_shared<BundleCollectionLoader>(_bundles)->Read();
}

BundleCollectionLoader::BundleCollectionLoader(std::vector<std::shared_ptr<Asset_Bundle>> bundles)
    : _bundles(std::move(bundles)) {}

std::shared_ptr<BundleCollectionLoader> BundleCollectionLoader::Load() {
    std::vector<std::shared_ptr<Asset_Bundle>> awaited;
    for (const auto& bundle : _bundles) {
        if (!bundle->available()) awaited.push_back(bundle);
    }
    Await(awaited);
    return shared_from_this();
}

std::shared_ptr<BundleCollectionLoader> BundleCollectionLoader::Read() {
    std::vector<std::shared_ptr<Asset_Bundle>> awaited;
    for (const auto& bundle : _bundles) {
        if (bundle->available()) continue;
        // On the site or loading already: the queue answers. Otherwise open it now; what does not open repeats its
        // failure through `Load`.
        if (bundle->storge() != AssetStorge::Remote && !bundle->loading()) bundle->Read();
        if (!bundle->available()) awaited.push_back(bundle);
    }
    Await(awaited);
    return shared_from_this();
}

void BundleCollectionLoader::Await(const std::vector<std::shared_ptr<Asset_Bundle>>& awaited) {
    // A bundle that has failed or is open answers inside its `Load`, so every one is counted before any is asked.
    _total += static_cast<int32_t>(awaited.size());
    // Every member is open already: the loader finishes here, without listeners and without
    // starting the queue.
    if (_total == 0) {
        _isDone = true;
        _progress = 1;
        return;
    }
    const Asset_Bundle::LoadListener listener(shared_from_this(), &BundleCollectionLoader::on_loaded);
    for (const auto& bundle : awaited) {
        // The listener is attached before `Load`, because an answer given inside that call would
        // otherwise be missed.
        bundle->AddListener(listener);
        bundle->Load(false);
    }
    // Every queued request starts together.
    AssetDB::loader().Start();
}

void BundleCollectionLoader::on_loaded(std::shared_ptr<Asset_Bundle> bundle, LoadResult result) {
    // Removed on the first answer, so that a later load of the same bundle is not counted here.
    bundle->RemoveListener(Asset_Bundle::LoadListener(shared_from_this(), &BundleCollectionLoader::on_loaded));
    switch (result) {
        case LoadResult::Error:
            // One failure ends the task at once, though the other bundles may still answer and add
            // to the count or the message.
            _isDone = true;
            _error = true;
            _errmsg += fmt::format("{0} load fail\r\n", bundle->file);
            break;
        case LoadResult::OK:
            ++_loaded;
            // With 4 bundles awaited, the third success gives 0.75. Failures do not raise
            // `_loaded`, so after one the progress stays below 1.
            _progress = static_cast<float>(_loaded) / static_cast<float>(_total);
            if (_loaded >= _total) {
                _isDone = true;
                _progress = 1;
            }
            break;
        default:
            throw ArgumentOutOfRangeError("result", "result");
    }
}

}  // namespace keln
