#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "tests/framework/assets/catalogue/bundle_fixture.h"

namespace keln {

/// A catalogue of its own over folders of its own, with helpers for the bundles and records that the widgets which
/// load by key go through.
class LoadingCatalogue : public bundle_test::BundleCatalogue {
public:
    LoadingCatalogue() {
        ThreadSystem::Setup();
        db->MakeCurrent();
    }
    ~LoadingCatalogue() {
        AssetUtils::setIsHotloadSupported(false);
        AssetDB::SetInstance(nullptr);
    }

    /// A picture file of 4 by 4 in one colour.
    static std::string PictureFile(Color32 color) { return std::string(AsText(Bitmap(4, 4, color).EncodePng())); }

    /// A bundle record named `name` holding `files`, whose file is placed unless it is remote. Returns its bytes.
    std::string Pack(const std::string& name, AssetStorge storge, const support::BundleEntries& files) {
        const std::string content = support::BundleBytes(files, name);
        const auto record = Record(name, storge, content);
        if (storge != AssetStorge::Remote) Place(*record, content);
        return content;
    }

    /// The record of the object at `file` in the bundle `bundleName`.
    template <class Kind>
    std::shared_ptr<Kind> Object(const std::string& file, const std::string& bundleName) {
        auto record = std::make_shared<Kind>();
        record->file = file;
        record->bundleName = bundleName;
        db->Add(record->type(), record);
        return record;
    }

    /// A still icon of that key, showing the picture at `file`.
    void AddIcon(const std::string& key, const std::string& file) {
        auto icon = std::make_shared<Asset_Icon>();
        icon->key = key;
        icon->file = file;
        db->Add(AssetType::Icon, icon);
    }

    /// Runs frames, and the catalogue's tasks, until `done` or 30 s.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            support::RunFrames(1);
            CoroutineTask::Update();
            GlobalLogger::Release();
        }
        return true;
    }
};

}  // namespace keln
