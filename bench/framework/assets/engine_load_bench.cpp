#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/allocation_report.h"
#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/error.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

constexpr const char* kDoor = "Assets/Res/ui/door.prefab";

/// A current catalogue of 5,000 templates in one open bundle, the door among them and loaded.
class LoadedCatalogue {
public:
    LoadedCatalogue() {
        support::StartDrivenPlatform();
        auto bundle = std::make_shared<Asset_Bundle>();
        bundle->file = "ui.ab";
        bundle->nativeBundle = support::BundleOf({{kDoor, R"({"name": "Door"})"}}, "ui.ab");
        bundle->_status = Asset_Bundle::Status::Loaded;
        // Open while no task pins it, as when other records hold it.
        bundle->keepForever = true;
        db->Add(AssetType::Bundle, bundle);
        for (int i = 0; i < 5'000; ++i) {
            auto record = std::make_shared<Asset_Prefab>();
            record->file = i == 2'500 ? std::string(kDoor) : "Assets/Res/ui/panel_" + std::to_string(i) + ".prefab";
            record->bundleName = "ui.ab";
            db->Add(AssetType::Prefab, record);
        }
        db->MakeCurrent();
        door = db->SelectOne<Asset_Prefab>(AssetType::Prefab, kDoor);
        if (!AssetUtils::Read<SceneObject>(kDoor, AssetLife::SceneLife)->asset()) throw Error("the door did not load");
    }
    ~LoadedCatalogue() {
        CoroutineTask::Update();
        AssetDB::SetInstance(nullptr);
        for (const auto& bundle : Bundle::AllOpen()) bundle->Unload();
    }

    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
    std::shared_ptr<Asset_Prefab> door;
};

/// The baseline: finding the record by path in the current catalogue, which every load does first.
void FindRecord(benchmark::State& state) {
    const LoadedCatalogue catalogue;
    const support::AllocationReport report(state);
    for (auto _ : state) benchmark::DoNotOptimize(AssetDB::instance()->SelectOne(AssetType::Prefab, kDoor));
}
BENCHMARK(FindRecord);

/// Loading a template whose task is done: the facade finds the record and hands back its task.
void LoadLoadedAsset(benchmark::State& state) {
    const LoadedCatalogue catalogue;
    const support::AllocationReport report(state);
    for (auto _ : state) {
        const auto task = AssetUtils::Load<SceneObject>(kDoor, AssetLife::SceneLife);
        benchmark::DoNotOptimize(task->asset());
    }
}
BENCHMARK(LoadLoadedAsset);

/// Loading a template that is still alive after its task was dropped: a new task that pins the bundle and ends in its
/// first step, then dropped again.
void LoadAliveAssetAfterDrop(benchmark::State& state) {
    const LoadedCatalogue catalogue;
    const support::AllocationReport report(state);
    for (auto _ : state) {
        const auto task = AssetUtils::Load<SceneObject>(kDoor, AssetLife::SceneLife);
        benchmark::DoNotOptimize(task->isDone());
        catalogue.door->DestroyImmediate();
    }
}
BENCHMARK(LoadAliveAssetAfterDrop);

}  // namespace
}  // namespace keln
