#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/content/asset_kind.h"
#include "platform/content/asset_objects.h"
#include "platform/content/asset_path.h"

namespace platform {

/// One load, with every entry that it draws in. It is all or nothing: unless `Finish` returns, the objects of those
/// entries are destroyed when this goes. For this folder's own use. Main thread only.
class AssetLoader {
public:
    AssetLoader() = default;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;
    ~AssetLoader();

    /// Builds the entry, which the bundle must hold, unless the bundle has its objects already. Null when it has no
    /// such object. `decoded` is given when the entry has been decoded beforehand.
    Ref<Object> Find(Bundle& bundle, AssetAddress address, const Type& type, const AssetBuilder& decoded = {});
    /// Builds objects that the bundle neither keeps nor owns.
    void BuildDetached(Bundle& bundle, std::string_view path, const AssetBuilder& builder);

    void Later(AssetEntry& entry, Action step) { steps_.push_back({&entry, std::move(step)}); }
    /// Runs the steps that were left for later, and those that they add.
    void Finish();

private:
    struct Step {
        AssetEntry* entry;
        Action action;
    };

    AssetEntry& Begin(Bundle& bundle, std::string_view path);
    void Build(AssetEntry& entry, const AssetBuilder& decoded);

    std::vector<std::unique_ptr<AssetEntry>> entries_;
    std::deque<Step> steps_;
    int depth_ = 0;
};

}  // namespace platform
