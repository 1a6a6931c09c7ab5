#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/catalogue/version_data.h"
#include "framework/assets/startup/assembly_record.h"
#include "framework/foundation/value_field.h"
#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"
#include "platform/json/json.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace keln {

class AssetDB;
class Asset_Prefab;
class AppAotLoader;

/// Where the loading bar comes from: `prefab` is the catalogue address of its template (empty for no bar), `bar` the
/// child path of its progress widget inside it (empty for the template's own root).
struct AotLoaderSetting {
    std::string bar;
    std::string prefab;
};

/// Registers one supplementary-metadata image with the hot-update runtime: (bytes, file name) -> 0 for success, or
/// the runtime's error code. Supplied by the start-up component.
using UpLoadHotfixMetaCallback = Delegate<int32_t(Bytes, std::string)>;

/// The start-up loader as the start-up component sees it: set everything, then step `Start`'s routine to its end.
class IAotLoader {
public:
    virtual ~IAotLoader() = default;
    virtual void setLoaderBar(AotLoaderSetting setting) = 0;
    virtual void setRoot(Ref<SceneObject> root) = 0;
    virtual void setMetaUploader(UpLoadHotfixMetaCallback uploader) = 0;
    virtual void setAssemblies(std::vector<std::string> names) = 0;
    virtual void setMetadatas(std::vector<std::string> names) = 0;
    /// The whole pipeline; call it once.
    virtual Routine Start() = 0;
};

/// One step of start-up. The runner sets `entity` just before stepping `Start`'s routine, reads `progress` after
/// every frame the routine takes, and `error` and `errmsg` when it has ended. Main thread, but for the code-module
/// downloads, which report back atomically.
class AppAotTask {
public:
    virtual ~AppAotTask() = default;

    /// The loader that runs the task; it outlives the task's routine.
    AppAotLoader* entity = nullptr;
    float progress = 0;
    bool isDone = false;
    bool error = false;
    std::string errmsg;

    virtual Routine Start() = 0;
    /// The class name, as the pauses and error lines give it: "AppAot_Sdk".
    virtual std::string_view className() const = 0;
    /// "keln.assetdb." + the class name.
    std::string qualifiedName() const;
};

/// The start-up pipeline: the start reply, the catalogue and the configuration page; with hot loading on, the remote
/// version; when that is higher, the loading bar, the remote code-module sheet and the downloads, then the record
/// files; in every start, the code modules and the supplementary metadata. The tasks keep what they find here. Made
/// shared by `AotLoaderFactory::GetLoader`; its routine co-owns it. Main thread.
class AppAotLoader final : public IAotLoader, public std::enable_shared_from_this<AppAotLoader> {
public:
    void setLoaderBar(AotLoaderSetting setting) override { _loaderBar = std::move(setting); }
    void setRoot(Ref<SceneObject> root) override { _root = root; }
    void setMetaUploader(UpLoadHotfixMetaCallback uploader) override { _metaUploader = std::move(uploader); }
    void setAssemblies(std::vector<std::string> names) override { _assemblies = std::move(names); }
    void setMetadatas(std::vector<std::string> names) override { _metadatas = std::move(names); }
    Routine Start() override;

    const AotLoaderSetting& loaderBar() const { return _loaderBar; }
    Ref<SceneObject> root() const { return _root; }
    const UpLoadHotfixMetaCallback& metaUploader() const { return _metaUploader; }
    const std::vector<std::string>& assemblies() const { return _assemblies; }
    const std::vector<std::string>& metadatas() const { return _metadatas; }
    /// True when `localVer` came from "assembly_version.ver": the cache then holds a whole release, and every code
    /// module and metadata file that start-up loads must come from the record.
    bool localFromCache() const { return _localFromCache; }

    AssemblyRecord asmRecord;
    VersionData localVer;
    VersionData remoteVer;
    bool remoteHigh = false;
    /// The platform's start reply.
    Json sdkInfo;
    /// The remote catalogue, its code-module sheet alone.
    std::shared_ptr<AssetDB> remoteDB;
    /// The loading bar's instance, its template's record and its progress widget; none without a bar.
    Ref<SceneObject> go;
    std::shared_ptr<Asset_Prefab> asset;
    /// The widget's value field, good while `barWidget` lives.
    IValueField<float>* bar = nullptr;
    Ref<Component> barWidget;

    /// Takes the component's float value field as the bar; none when it has none.
    void setBar(Ref<Component> widget);
    /// `bar` while its widget lives, else null.
    IValueField<float>* progressBar() const;

    /// Runs the tasks in order, each after the pause "Before " + its class name. A task that ends in error is logged
    /// as "{0} error: {1}" and the routine then never ends.
    Routine RunTasks(std::vector<std::unique_ptr<AppAotTask>> tasks);

private:
    static Routine Run(std::shared_ptr<AppAotLoader> self);
    Routine RunGroup();
    void ReadLocalVersion();
    void ReadRecord();
    void WriteRecords();
    void CleanUp();

    AotLoaderSetting _loaderBar;
    Ref<SceneObject> _root;
    UpLoadHotfixMetaCallback _metaUploader;
    std::vector<std::string> _assemblies;
    std::vector<std::string> _metadatas;
    bool _localFromCache = false;
};

/// A version file; false, with `version` unchanged, when it is missing or too damaged to read (logged).
bool ReadVersionFile(VersionData& version, const std::string& file);

namespace AotLoaderFactory {
/// A new loader, with an empty record, each call.
std::shared_ptr<IAotLoader> GetLoader();
}  // namespace AotLoaderFactory

}  // namespace keln
