/*
 * Publishes the asset catalogue to the script module and plugs it into the Lua and language hosts.
 * RegisterCatalogueTypes at the end is the entry: it installs the two hooks, then runs one
 * register function per area. Many entries bind a member directly; lambdas step in where an
 * overload has to be picked, an out parameter has to become a result, or a handle has to share
 * ownership with its owner. Both hooks fetch the current catalogue at each call, so they follow a
 * change of instance.
 */
#include "framework/assets/register_types.h"

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/asset_load_log.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/bind_runner.h"
#include "framework/assets/catalogue/bundle_collection.h"
#include "framework/assets/catalogue/bundle_loader.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/catalogue/prefab_loader.h"
#include "framework/assets/catalogue/script_version.h"
#include "framework/assets/lang/lang_host.h"
#include "framework/assets/lua/lua_pages.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/reflect/registration.h"

// Scripts read the catalogue, its records and the version pair, write the catalogue after downloads, and run the
// release walks. Decoding bodies by hand stays with C++.

namespace keln {
namespace {

// Each script name is paired with the enumerator itself and not with a number, so the values
// follow the C++ definitions. An enumerator added in C++ has no script name until it gets a pair
// here, and changing a string breaks the scripts that use it.
void RegisterEnums(Module& module) {
    RegisterEnum<AssetType>(module, "keln.AssetType",
                            {{"Bundle", AssetType::Bundle},
                             {"Audio", AssetType::Audio},
                             {"Texture", AssetType::Texture},
                             {"Fbx", AssetType::Fbx},
                             {"Material", AssetType::Material},
                             {"Animation", AssetType::Animation},
                             {"Animator", AssetType::Animator},
                             {"Prefab", AssetType::Prefab},
                             {"Scene", AssetType::Scene},
                             {"Shader", AssetType::Shader},
                             {"EngineAsset", AssetType::EngineAsset},
                             {"Machine", AssetType::Machine},
                             {"Tree", AssetType::Tree},
                             {"Diagram", AssetType::Diagram},
                             {"Lang", AssetType::Lang},
                             {"Sprite", AssetType::Sprite},
                             {"Icon", AssetType::Icon},
                             {"Font", AssetType::Font},
                             {"Video", AssetType::Video},
                             {"Lua", AssetType::Lua},
                             {"RawVideo", AssetType::RawVideo},
                             {"Buffer", AssetType::Buffer},
                             {"SpriteAtlas", AssetType::SpriteAtlas},
                             {"Hotfix", AssetType::Hotfix}});
    // The modes are ordered and EngineAssetBase compares them as integers. A release with
    // SceneLife (10) reaches records at RemoveImmediatorly (0) and SceneLife, and passes over
    // those at KeepForever (20).
    RegisterEnum<AssetLife>(module, "keln.AssetLife",
                            {{"RemoveImmediatorly", AssetLife::RemoveImmediatorly},
                             {"SceneLife", AssetLife::SceneLife},
                             {"KeepForever", AssetLife::KeepForever}});
    RegisterEnum<AssetReadMode>(module, "keln.AssetReadMode",
                                {{"AssetDataBase", AssetReadMode::AssetDataBase},
                                 {"AssetBundle", AssetReadMode::AssetBundle},
                                 {"WebHttp", AssetReadMode::WebHttp}});
    RegisterEnum<IconType>(module, "keln.IconType", {{"Image", IconType::Image}, {"Movie", IconType::Movie}});
    RegisterEnum<BufferType>(module, "keln.BufferType", {{"ProtoVer", BufferType::ProtoVer}});
}

// The two fields hold the data, while the parts such as major or sdkPoint have a getter alone, so
// a script changes them through the fields. Write is bound twice, with and without a file, because
// one member pointer cannot stand for both call forms. CompareTo builds a three-way result from
// the operators: -1 when a < b, 0 when they are equal, and 1 when neither holds.
void RegisterVersions(Module& module) {
    RegisterClass<VersionData>(module, "keln.VersionData")
        .Constructor<>()
        .Field("version", &VersionData::version)
        .Field("sdkVer", &VersionData::sdkVer)
        .Property("major", &VersionData::major)
        .Property("minor", &VersionData::minor)
        .Property("point", &VersionData::point)
        .Property("sdkMajor", &VersionData::sdkMajor)
        .Property("sdkMinor", &VersionData::sdkMinor)
        .Property("sdkPoint", &VersionData::sdkPoint)
        .Property("minimumSdk", &VersionData::minimumSdk)
        .Property("sdkName", &VersionData::sdkName)
        .Property("directory", &VersionData::directory)
        .Method("ToString", &VersionData::ToString)
        .Method("Equals", &VersionData::Equals)
        .Method("GetHashCode", &VersionData::GetHashCode)
        .Method("Write", [](const VersionData& v, const std::string& file) { v.Write(file); })
        .Method("Write", [](const VersionData& v) { v.Write(); })
        .Method("Read", [](VersionData& v, const std::string& file) { return v.Read(file); })
        .Method("ReadCurrent", &VersionData::ReadCurrent)
        .Method("ReadStream", &VersionData::ReadStream)
        .Method("CompareTo", [](const VersionData& a, const VersionData& b) { return a < b ? -1 : (a == b ? 0 : 1); })
        .StaticMethod("Parse", &VersionData::Parse);
    RegisterStatic(module, "keln.VersionGroup")
        .StaticMethod("GetVersion", &VersionGroup::GetVersion)
        .StaticMethod("GetHighElement", &VersionGroup::GetHighElement)
        .StaticMethod("GetDirtyElement", &VersionGroup::GetDirtyElement);
}

// A class comes after the record class it derives from: Asset, then AddressAsset and DataAsset,
// then the DataAsset kinds. A new kind belongs below its base. The engine records derive from
// AddressAsset too, which is why this function runs before RegisterEngineRecords.
void RegisterRecords(Module& module) {
    // type and available are virtual, so a getter bound once on the base answers as the record's
    // own kind does: an Asset_Prefab reports Prefab, and an Asset_Shader reports that it is
    // available whatever its state.
    RegisterClass<Asset>(module, "keln.Asset")
        .Field("file", &Asset::file)
        .Property("name", [](const Asset& a) { return a.name(); })
        .Property("id", [](const Asset& a) { return a.id(); })
        .Property("type", [](const Asset& a) { return a.type(); })
        .Property("available", [](const Asset& a) { return a.available(); })
        .Property("db", [](const Asset& a) { return a.db(); })
        .Method("Destory", &Asset::Destory)
        .Method("ToString", &Asset::ToString)
        .StaticMethod("GetRootDirectory", &Asset::GetRootDirectory)
        .StaticMethod("ClearLoading", &Asset::ClearLoading)
        .StaticProperty("loadingCount", &Asset::loadingCount)
        .StaticMethod("GetLoadingObject", &Asset::GetLoadingObject);
    RegisterClass<AddressAsset, Asset>(module, "keln.AddressAsset")
        .Field("bundleName", &AddressAsset::bundleName)
        .Field("guid", &AddressAsset::guid)
        .Property("bundle", [](const AddressAsset& a) { return a.bundle(); })
        .Method("GetBundleData", &AddressAsset::GetBundleData)
        .Method("GetNativeBundle", &AddressAsset::GetNativeBundle);
    // Load is bound once without and once with `startImmediatorly`, since a member pointer carries
    // no default argument. The short form leaves that choice to the C++ side, so a change there
    // reaches the scripts that use it.
    RegisterClass<Asset_Bundle, Asset, IFileAsset>(module, "keln.Asset_Bundle")
        .Field("installVersion", &Asset_Bundle::installVersion)
        .Field("dependencies", &Asset_Bundle::dependencies)
        .Field("keepForever", &Asset_Bundle::keepForever)
        .Field("_refcount", &Asset_Bundle::_refcount)
        .Field("_status", &Asset_Bundle::_status)
        .Field("nativeBundle", &Asset_Bundle::nativeBundle)
        .Property("fileURL", &Asset_Bundle::fileURL)
        .Property("loading", &Asset_Bundle::loading)
        .Method("Use", &Asset_Bundle::Use)
        .Method("Release", &Asset_Bundle::Release)
        .Method("AddListener", &Asset_Bundle::AddListener)
        .Method("RemoveListener", &Asset_Bundle::RemoveListener)
        .Method("Load", [](Asset_Bundle& b) { b.Load(); })
        .Method("Load", [](Asset_Bundle& b, bool startImmediatorly) { b.Load(startImmediatorly); })
        .Method("Read", &Asset_Bundle::Read)
        .Method("FindRelatedBundleData", &Asset_Bundle::FindRelatedBundleData)
        .Method("FileCorrupted", &Asset_Bundle::FileCorrupted);
    RegisterClass<DataAsset, Asset, IFileAsset>(module, "keln.DataAsset")
        .Field("isDone", &DataAsset::isDone)
        .Field("error", &DataAsset::error)
        .Property("readMode", &DataAsset::readMode)
        .Method("Read", &DataAsset::Read)
        .Method("Load", &DataAsset::Load)
        .Method("Location", &DataAsset::Location);
    RegisterClass<Asset_Lua, DataAsset>(module, "keln.Asset_Lua").StaticProperty("metaFile", [] {
        // Wrapped in a std::string so that the script layer receives text it owns, whatever string
        // type metaFile() returns.
        return std::string(Asset_Lua::metaFile());
    });
    RegisterClass<Asset_Lang, DataAsset>(module, "keln.Asset_Lang")
        .Field("lang", &Asset_Lang::lang)
        .StaticMethod("FileToID", [](const std::string& raw) { return Asset_Lang::FileToID(raw); });
    // The lambdas take `name` by value, so each call passes the tree file a string of its own and
    // not the script's argument.
    RegisterClass<Asset_Tree, DataAsset>(module, "keln.Asset_Tree")
        .Field("isPackedFile", &Asset_Tree::isPackedFile)
        .Method("GetPackAsset", &Asset_Tree::GetPackAsset)
        .Method("TryGetTree",
                [](Asset_Tree& tree, std::string name) {
                    // The out parameter becomes the result: the tree when TryGetTree returns true,
                    // and null when it returns false, whatever `found` holds by then. Scripts
                    // therefore test for null in place of a flag.
                    std::shared_ptr<TreeCore> found;
                    return tree.TryGetTree(name, found) ? found : nullptr;
                })
        .Method("GetTrees", [](Asset_Tree& tree) { return tree.GetTrees(); })
        .Method("Contains", [](Asset_Tree& tree, std::string name) { return tree.Contains(name); })
        .Method("GetData", [](Asset_Tree& tree, std::string name) { return tree.GetData(name); })
        .StaticMethod("FileToID", [](const std::string& raw) { return Asset_Tree::FileToID(raw); });
    // `buffer` may hold nothing, and the getter then returns empty Bytes. By this property alone a
    // script cannot tell an absent buffer from one of length zero. The value is returned by value,
    // so a script that needs it often should read it once and keep it.
    RegisterClass<Asset_Buffer, DataAsset>(module, "keln.Asset_Buffer")
        .Field("bufferType", &Asset_Buffer::bufferType)
        .Property("buffer", [](const Asset_Buffer& b) { return b.buffer.value_or(Bytes{}); });
    // These two kinds add no members. Scripts work with them through what DataAsset offers, and
    // the registration gives each a type name of its own.
    RegisterClass<Asset_Hotfix, DataAsset>(module, "keln.Asset_Hotfix");
    RegisterClass<Asset_Diagram, DataAsset>(module, "keln.Asset_Diagram");
    // Videos and icons derive from Asset directly, so DataAsset's Read, Load, isDone and error are
    // not offered on them. The video is also listed as an IFileAsset, the icon is not.
    RegisterClass<Asset_Video, Asset, IFileAsset>(module, "keln.Asset_Video")
        .Property("fullUrl", &Asset_Video::fullUrl)
        .StaticMethod("URL", &Asset_Video::URL);
    RegisterClass<Asset_Icon, Asset>(module, "keln.Asset_Icon")
        .Field("key", &Asset_Icon::key)
        .Field("iconType", &Asset_Icon::iconType)
        .Field("width", &Asset_Icon::width)
        .Field("height", &Asset_Icon::height)
        .Property("asset", &Asset_Icon::asset);
}

// One registration body for the records built on EngineAsset<T>. It needs a public `nativeAsset`
// and StartTask, so a record that holds no object, such as Asset_Scene, cannot go through it. Load
// and Read return the base EngineLoadTask and not the typed task, which leaves scripts with one
// task type to learn for all these kinds.
template <class T>
void RegisterEngineKind(Module& module, std::string name) {
    // StartTask hands back the task that the record already has. A Read after a Load therefore
    // joins the asynchronous task and starts no reading one, and a finished task, even a failed
    // one, is returned again until it is dropped. The life mode is raised in each of these cases.
    RegisterClass<T, EngineAssetBase>(module, std::move(name))
        .Property("nativeAsset", [](const T& a) { return a.nativeAsset; })
        .Method("Load", [](T& a, AssetLife life) { return a.StartTask(life, false); })
        .Method("Read", [](T& a, AssetLife life) { return a.StartTask(life, true); });
}

// The interfaces and the load task come first, then the base that the engine records share, then
// one line per kind. Members common to all engine records belong on the base, so that
// RegisterEngineKind stays limited to what depends on the type.
void RegisterEngineRecords(Module& module) {
    // On an engine record both calls can end in DropTask, which disposes the task, unpins its
    // bundles and sets the use count to 0. The object reference and the life mode stay, so
    // `nativeAsset` may still be set after a release.
    RegisterClass<IReleasableAsset>(module, "keln.IReleasableAsset")
        .Method("ReleaseAsset", &IReleasableAsset::ReleaseAsset)
        .Method("UnloadIfNotUsed", &IReleasableAsset::UnloadIfNotUsed);
    // EngineAssetBase does not list this interface as a base; its own Use and Release are bound
    // separately below.
    RegisterClass<IRefCounter>(module, "keln.IRefCounter")
        .Method("Release", &IRefCounter::Release)
        .Method("Use", &IRefCounter::Use);
    // `asset` is bound to object(), which reads the record live, so it can turn to none after
    // isDone became true. Load and Read do nothing on a task that was started or disposed; a new
    // attempt has to come from the record, once it has dropped this task. Dispose leaves the flags
    // as they were: a task disposed midway keeps isDone false, so a script that polls it must end
    // its own wait.
    RegisterClass<EngineLoadTask>(module, "keln.EngineLoadTask")
        .Property("asset", &EngineLoadTask::object)
        .Property("progress", &EngineLoadTask::progress)
        .Property("isDone", &EngineLoadTask::isDone)
        .Property("error", &EngineLoadTask::error)
        .Property("errmsg", &EngineLoadTask::errmsg)
        .Method("Load", &EngineLoadTask::Load)
        .Method("Read", &EngineLoadTask::Read)
        .Method("Dispose", &EngineLoadTask::Dispose);
    // Scripts know EngineAssetBase as keln.EngineAsset. shouldKeepAlive is virtual and worked out
    // on each read, so for a prefab it asks the template pool. UnloadIfNotUsed takes a count of 0
    // or below as unused, and the count has no floor: one Use and two Release calls leave -1, and
    // the next Use brings it to 0, which is still unused.
    RegisterClass<EngineAssetBase, AddressAsset, IReleasableAsset>(module, "keln.EngineAsset")
        // Read-only: the life mode only rises, through SetLifeMode.
        .Property("lifeMode", [](const EngineAssetBase& a) { return a.lifeMode; })
        .Field("_refcount", &EngineAssetBase::_refcount)
        .Property("shouldKeepAlive", &EngineAssetBase::shouldKeepAlive)
        .Property("task", [](const EngineAssetBase& a) { return a.task(); })
        .Method("SetLifeMode", &EngineAssetBase::SetLifeMode)
        .Method("Use", &EngineAssetBase::Use)
        .Method("Release", &EngineAssetBase::Release)
        .Method("DestroyImmediate", &EngineAssetBase::DestroyImmediate);
    RegisterEngineKind<Asset_Audio>(module, "keln.Asset_Audio");
    RegisterEngineKind<Asset_Texture>(module, "keln.Asset_Texture");
    RegisterEngineKind<Asset_Model>(module, "keln.Asset_Model");
    RegisterEngineKind<Asset_Material>(module, "keln.Asset_Material");
    RegisterEngineKind<Asset_Animation>(module, "keln.Asset_Animation");
    RegisterEngineKind<Asset_Animator>(module, "keln.Asset_Animator");
    RegisterEngineKind<Asset_Prefab>(module, "keln.Asset_Prefab");
    // A shader record reports available before anything was loaded, so a script that needs the
    // object itself has to look at `nativeAsset` or the task.
    RegisterEngineKind<Asset_Shader>(module, "keln.Asset_Shader");
    RegisterEngineKind<Asset_EngineAsset>(module, "keln.Asset_EngineAsset");
    RegisterEngineKind<Asset_Sprite>(module, "keln.Asset_Sprite");
    RegisterEngineKind<Asset_Font>(module, "keln.Asset_Font");
    RegisterEngineKind<Asset_RawVideo>(module, "keln.Asset_RawVideo");
    RegisterEngineKind<Asset_SpriteAltas>(module, "keln.Asset_SpriteAltas");
    // A scene record has neither an object nor a load task, so it is registered by hand on
    // AddressAsset. GetBundle returns the same as the inherited `bundle` property.
    RegisterClass<Asset_Scene, AddressAsset>(module, "keln.Asset_Scene").Method("GetBundle", &Asset_Scene::GetBundle);
}

// These are the lower layers beneath a record's Load: a collection of bundles, the loader that a
// collection's Load or Read returns, and the request with its own loader for a single bundle.
void RegisterBundleLoading(Module& module) {
    RegisterEnum<Asset_Bundle::Status>(module, "keln.Asset_Bundle.Status",
                                       {{"Nothing", Asset_Bundle::Status::Nothing},
                                        {"Loading", Asset_Bundle::Status::Loading},
                                        {"Error", Asset_Bundle::Status::Error},
                                        {"Loaded", Asset_Bundle::Status::Loaded}});
    // EngineLoadTask shows the order of use: fill the collection, Lock it, then call Load or Read,
    // and Unlock when the bundles are no longer needed. Without the lock, a bundle held by another
    // task alone could be unloaded under the load. It also unlocks before it fills a collection
    // again. Scripts make collections of their own here, because the one inside a load task is not
    // bound.
    RegisterClass<BundleCollection>(module, "keln.BundleCollection")
        .Constructor([] { return std::make_shared<BundleCollection>(); })
        .Method("Add", &BundleCollection::Add)
        .Method("Remove", &BundleCollection::Remove)
        .Method("Contains", &BundleCollection::Contains)
        .Method("Clear", &BundleCollection::Clear)
        .Method("ToArray", [](const BundleCollection& c) { return c.bundles(); })
        .Property("Count", &BundleCollection::Count)
        .Property("IsReadOnly", &BundleCollection::IsReadOnly)
        .Property("used", &BundleCollection::used)
        .Method("Lock", &BundleCollection::Lock)
        .Method("Unlock", &BundleCollection::Unlock)
        .Method("Load", &BundleCollection::Load)
        .Method("Read", &BundleCollection::Read);
    // Progress, completion and the error state come from the ICoTask base; this class adds the two
    // counts. It has no constructor here, so scripts obtain one from a collection's Load or Read.
    RegisterClass<BundleCollectionLoader, ICoTask>(module, "keln.BundleCollectionLoader")
        .Property("total", &BundleCollectionLoader::total)
        .Property("loaded", &BundleCollectionLoader::loaded);
    RegisterEnum<BundleLoader::LoadError>(module, "keln.BundleLoader.LoadError",
                                          {{"OK", BundleLoader::LoadError::OK},
                                           {"kRemoteFail", BundleLoader::LoadError::kRemoteFail},
                                           {"kFileCorrupted", BundleLoader::LoadError::kFileCorrupted}});
    // runnerFactory() returns a reference to the stored callback, so one C++ function serves both
    // directions: the getter lambda returns a copy of it, and the setter assigns through the
    // reference and so replaces the factory for later users.
    RegisterClass<Req_AssetBundle, Request>(module, "keln.Req_AssetBundle")
        .Constructor([] { return std::make_shared<Req_AssetBundle>(); })
        .Field("source", &Req_AssetBundle::source)
        .Field("events", &Req_AssetBundle::events)
        .Field("asset", &Req_AssetBundle::asset)
        .Field("result", &Req_AssetBundle::result)
        .Method("OnComplete", [](Req_AssetBundle& r, Ref<Bundle> bundle) { r.OnComplete(bundle); })
        .StaticProperty(
            "runnerFactory", [] { return Req_AssetBundle::runnerFactory(); },
            [](Req_AssetBundle::RunnerCreateCallBack factory) { Req_AssetBundle::runnerFactory() = factory; });
    // The constructor takes the request, and there is no form without one, so a script makes its
    // Req_AssetBundle first. The state is given through getters alone; a script steers the loader
    // with Start and Dispose.
    RegisterClass<BundleLoader>(module, "keln.BundleLoader")
        .Constructor([](std::shared_ptr<Req_AssetBundle> request) { return std::make_shared<BundleLoader>(request); })
        .Property("error", &BundleLoader::error)
        .Property("fatal", &BundleLoader::fatal)
        .Property("byteLoaded", &BundleLoader::byteLoaded)
        .Property("byteTotal", &BundleLoader::byteTotal)
        .Property("load_error", &BundleLoader::load_error)
        .Method("Start", &BundleLoader::Start)
        .Method("Dispose", &BundleLoader::Dispose);
}

// A script cannot name a C++ template argument, so the calls that are templates for C++ callers,
// such as Load<SceneObject>, appear here in the form that takes an AssetType. The switches with a
// getter and a setter can be assigned from scripts; isGameMode has a getter alone.
void RegisterFacade(Module& module) {
    RegisterStatic(module, "keln.AssetUtils")
        .StaticProperty("isHotloadSupported", &AssetUtils::isHotloadSupported, &AssetUtils::setIsHotloadSupported)
        .StaticProperty("systemReady", &AssetUtils::systemReady, &AssetUtils::setSystemReady)
        .StaticProperty("isPcDebuging", &AssetUtils::isPcDebuging, &AssetUtils::setIsPcDebuging)
        .StaticProperty("isSceneDebuging", &AssetUtils::isSceneDebuging, &AssetUtils::setIsSceneDebuging)
        .StaticProperty("isGameMode", &AssetUtils::isGameMode)
        .StaticMethod("Load", [](AssetType kind, const std::string& file,
                                 AssetLife life) { return AssetUtils::Load(kind, file, life); })
        .StaticMethod("Read", [](AssetType kind, const std::string& file,
                                 AssetLife life) { return AssetUtils::Read(kind, file, life); })
        .StaticMethod("LoadAsset",
                      [](const std::string& file, AssetLife life) -> std::shared_ptr<EngineLoadTask> {
                          // LoadAsset<DataObject> returns the IAssetTask side, which is unrelated
                          // to EngineLoadTask. The cast goes down to async_operation, which
                          // derives from both, and the declared return type then converts it up to
                          // EngineLoadTask. Being a static cast it checks nothing at run time, so
                          // it relies on the task having been made by an EngineAsset<DataObject>
                          // record. A null task stays null.
                          return std::static_pointer_cast<Asset_EngineAsset::async_operation>(
                              AssetUtils::LoadAsset<DataObject>(file, life));
                      })
        .StaticMethod("Contains",
                      [](AssetType kind, const std::string& path) { return AssetUtils::Contains(kind, path); })
        .StaticMethod("Contains", [](AssetType kind, const HashCode& hash) { return AssetUtils::Contains(kind, hash); })
        .StaticMethod("GUIDToPath", &AssetUtils::GUIDToPath)
        .StaticMethod("AddressToPath",
                      [](AssetType kind, const std::string& address) {
                          // `path` starts empty and the call's bool is not passed on, so a lookup
                          // that writes nothing reaches the script as an empty string.
                          std::string path;
                          AssetUtils::AddressToPath(kind, address, path);
                          return path;
                      })
        .StaticMethod("AddressToGUID", &AssetUtils::AddressToGUID)
        .StaticMethod("ResetAddressBook", &AssetUtils::ResetAddressBook);
    RegisterStatic(module, "keln.TreeFileUtils")
        .StaticMethod("TryGet",
                      [](const std::string& name) {
                          // The flag is dropped here too: `tree` starts null, and a script tells a
                          // missing tree by getting null back.
                          std::shared_ptr<TreeCore> tree;
                          TreeFileUtils::TryGet(name, tree);
                          return tree;
                      })
        .StaticMethod("Contains", &TreeFileUtils::Contains);
    RegisterClass<AssetPtr>(module, "keln.AssetPtr")
        .Constructor<>()
        .Field("file", &AssetPtr::file)
        .Field("guid", &AssetPtr::guid);
    RegisterStatic(module, "keln.ScriptVersion").StaticMethod("Version", &ScriptVersion::Version);
    // Both constructors use make_shared, so weak_from_this() can be locked and a running routine
    // keeps its loader alive even when the script drops its handle. A script must step the
    // returned routine to its end before it reads `prefab`. The string and hash forms are
    // overloads, so each needs its own lambda, and the address is copied into the routine.
    RegisterClass<PrefabLoader>(module, "keln.PrefabLoader")
        .Constructor([] { return std::make_shared<PrefabLoader>(); })
        .Constructor([](bool warn) { return std::make_shared<PrefabLoader>(warn); })
        .Field("prefab", &PrefabLoader::prefab)
        .Field("warn", &PrefabLoader::warn)
        .Field("file", &PrefabLoader::file)
        .Property("error", &PrefabLoader::error)
        .Method("Load", [](PrefabLoader& l, const std::string& def, AssetLife life) { return l.Load(def, life); })
        .Method("Load", [](PrefabLoader& l, const HashCode& def, AssetLife life) { return l.Load(def, life); })
        .Method("Read", [](PrefabLoader& l, const std::string& def, AssetLife life) { return l.Read(def, life); })
        .Method("Read", [](PrefabLoader& l, const HashCode& def, AssetLife life) { return l.Read(def, life); });
}

// Binds the catalogue, its sheets, the factory, the icon lookups and the reader. Much of the care
// here goes to ownership, as scripts may hold any of these handles longer than the C++ side
// expects.
void RegisterCatalogue(Module& module) {
    // A sheet has no constructor here: scripts reach one through AssetDB, whose bindings tie the
    // handle to the catalogue. SelectOne goes by id for a string and by guid for a hash.
    RegisterClass<AssetSheet>(module, "keln.AssetSheet")
        .Property("type", &AssetSheet::type)
        .Property("size", &AssetSheet::size)
        .Method("Add", &AssetSheet::Add)
        .Method("Remove", &AssetSheet::Remove)
        .Method("Contains", &AssetSheet::Contains)
        .Method("SelectOne", [](const AssetSheet& s, const std::string& id) { return s.SelectOne(id); })
        .Method("SelectOne", [](const AssetSheet& s, const HashCode& guid) { return s.SelectOne(guid); })
        .Method("ToArray", &AssetSheet::Snapshot)
        .Method("ReleaseAsset", &AssetSheet::ReleaseAsset)
        .Method("UnloadUnusedAssets", &AssetSheet::UnloadUnusedAssets)
        .Method("DestoryAssets", &AssetSheet::DestoryAssets);
    // SetStorage and SetVersion return a C++ reference so that calls can be chained;
    // shared_from_this() turns it into a counted handle, so chains work in scripts as well. That
    // needs a catalogue owned by a shared_ptr, which is why the constructor goes through
    // make_shared. `loader` and `background` are handed out in the same way.
    RegisterClass<AssetDB, StreamLoadCounter>(module, "keln.assetdb.AssetDB")
        .Constructor([] { return std::make_shared<AssetDB>(); })
        .Field("partRead", &AssetDB::partRead)
        .Field("storage", &AssetDB::storage)
        .Field("version", &AssetDB::version)
        .Field("versionCode", &AssetDB::versionCode)
        // The sheet keeps its catalogue alive while a script holds it.
        .Method("Sheet",
                [](AssetDB& db, AssetType type) {
                    // This is shared_ptr's aliasing constructor: the pointer leads to the sheet
                    // while the count is the catalogue's, so releasing the handle does not delete
                    // the sheet. If Sheet() gives null, the handle tests as null too.
                    return std::shared_ptr<AssetSheet>(db.shared_from_this(), db.Sheet(type));
                })
        .Property("sheets",
                  [](AssetDB& db) {
                      // The vector is built anew on each read, so a script that changes the list
                      // leaves the catalogue's own untouched, while the sheets in it are the live
                      // ones. Each handle shares the catalogue's count, so keeping a single sheet
                      // from the list keeps the whole catalogue.
                      std::vector<std::shared_ptr<AssetSheet>> sheets;
                      for (const auto& sheet : db.sheets()) sheets.emplace_back(db.shared_from_this(), sheet.get());
                      return sheets;
                  })
        .Method("Add", &AssetDB::Add)
        .Method("SelectOne",
                [](const AssetDB& db, AssetType type, const std::string& id) { return db.SelectOne(type, id); })
        .Method("SetStorage", [](AssetDB& db, StoragePath value) { return db.SetStorage(value).shared_from_this(); })
        .Method("SetVersion",
                [](AssetDB& db, const VersionData& value) { return db.SetVersion(value).shared_from_this(); })
        .Method("MakeCurrent", &AssetDB::MakeCurrent)
        .Method("Write", [](AssetDB& db) { db.Write(); })
        .Method("Write", [](AssetDB& db, const std::string& file) { db.Write(file); })
        .Method("DestoryAssets", &AssetDB::DestoryAssets)
        .StaticProperty("instance", &AssetDB::instance)
        .StaticMethod("SetInstance", &AssetDB::SetInstance)
        .StaticProperty("readMode", &AssetDB::readMode, &AssetDB::setReadMode)
        .StaticProperty("loader", [] { return AssetDB::loader().shared_from_this(); })
        .StaticProperty("background", [] { return AssetDB::background().shared_from_this(); })
        .StaticMethod("FreeMemory", &AssetDB::FreeMemory)
        .StaticMethod("UnloadUnusedAssets", &AssetDB::UnloadUnusedAssets)
        .StaticMethod("SaveIfDirty", &AssetDB::SaveIfDirty)
        .StaticMethod("AddUpdateListener",
                      [](Delegate<void()> listener) { AssetDB::onAssetManagerUpdate().AddListener(listener); })
        .StaticMethod("RemoveUpdateListener",
                      [](Delegate<void()> listener) { AssetDB::onAssetManagerUpdate().RemoveListener(listener); });
    // The list getters are lambdas with a deduced return type, which drops a reference, so the
    // result is returned by value even where the factory hands out a reference to a list of its
    // own.
    RegisterStatic(module, "keln.AssetFactory")
        .StaticMethod("Create", &AssetFactory::Create)
        .StaticMethod("GetTypes", [] { return AssetFactory::GetTypes(); })
        .StaticProperty("releasable_types", [] { return AssetFactory::releasable_types(); })
        .StaticProperty("fileAssetTables", [] { return AssetFactory::fileAssetTables(); });
    RegisterStatic(module, "keln.IconUtils")
        .StaticMethod("Contains", &IconUtils::Contains)
        .StaticMethod("TryGetFile",
                      [](const std::string& icon) {
                          // TryGet fills both a file and a type, but this binding returns the file
                          // alone. The string starts empty, so a lookup that writes nothing gives
                          // an empty result.
                          std::string file;
                          IconType type;
                          IconUtils::TryGet(icon, file, type);
                          return file;
                      })
        .StaticMethod("TryGetIconSize", [](const std::string& icon) {
            // Both sizes start at 0, so a lookup that writes neither comes back as (0, 0).
            float x = 0, y = 0;
            IconUtils::TryGetIconSize(icon, x, y);
            return Vector2(x, y);
        });
    // Both readers fill an out parameter that starts null. A read that sets no catalogue therefore
    // returns null, and scripts have to test for it before use.
    RegisterStatic(module, "keln.AssetDBReader")
        .StaticMethod("ReadStream",
                      [] {
                          std::shared_ptr<AssetDB> db;
                          AssetDBReader::ReadStream(db);
                          return db;
                      })
        .StaticMethod("ReadCurrent", [] {
            std::shared_ptr<AssetDB> db;
            AssetDBReader::ReadCurrent(db);
            return db;
        });
}

void RegisterLoadLogAndBinding(Module& module) {
    // Registered in the flags style because policies can be combined: a script may ask for
    // OutputLog and OutputFile in one value.
    RegisterEnum<AssetLogPolicy>(module, "keln.AssetLogPolicy",
                                 {{"OutputLog", AssetLogPolicy::OutputLog},
                                  {"OutputFile", AssetLogPolicy::OutputFile},
                                  {"PrintSceneTransfer", AssetLogPolicy::PrintSceneTransfer}},
                                 EnumStyle::Flags);
    // policy() returns a reference to the setting, so the getter copies the value out and the
    // setter assigns through the same function.
    RegisterStatic(module, "keln.AssetLoadLog")
        .StaticProperty(
            "policy", [] { return AssetLoadLog::policy(); },
            [](AssetLogPolicy value) { AssetLoadLog::policy() = value; })
        .StaticField("LOG_OUTPUT", &AssetLoadLog::LOG_OUTPUT)
        .StaticMethod("IsSupport", &AssetLoadLog::IsSupport)
        .StaticMethod("Log", &AssetLoadLog::Log);
    // Also flags, so one BindMethod value can name several kinds of binding, such as Tree together
    // with Lua, and be passed as one argument to the BindRunner constructor.
    RegisterEnum<BindMethod>(module, "keln.BindMethod",
                             {{"Tree", BindMethod::Tree},
                              {"Machine", BindMethod::Machine},
                              {"Property", BindMethod::Property},
                              {"Lua", BindMethod::Lua}},
                             EnumStyle::Flags);
    RegisterClass<BindRunner::Binder>(module, "keln.BindRunner.Binder")
        .Property("method", [](const BindRunner::Binder& b) { return b.method; })
        .Property("isDone", &BindRunner::Binder::isDone)
        .Method("Run", &BindRunner::Binder::Run);
    // The four bind properties each stand for one stored Action behind a function that returns a
    // reference. Reading gives a copy of the Action; assigning moves the script's Action in and
    // replaces the one before, so there is one handler per kind and not a list. `method` is given
    // by the constructor and has no setter here.
    RegisterClass<BindRunner>(module, "keln.BindRunner")
        .Constructor([](BindMethod m) { return std::make_shared<BindRunner>(m); })
        .Property("method", [](const BindRunner& r) { return r.method; })
        .Property("isDone", &BindRunner::isDone)
        .Method("Bind", &BindRunner::Bind)
        .Method("BindAsync", &BindRunner::BindAsync)
        .StaticMethod("Add", &BindRunner::Add)
        .StaticProperty("bindes", &BindRunner::bindes)
        .StaticProperty(
            "machineBind", [] { return BindRunner::machineBind(); },
            [](Action value) { BindRunner::machineBind() = std::move(value); })
        .StaticProperty(
            "treeBind", [] { return BindRunner::treeBind(); },
            [](Action value) { BindRunner::treeBind() = std::move(value); })
        .StaticProperty(
            "propertyBind", [] { return BindRunner::propertyBind(); },
            [](Action value) { BindRunner::propertyBind() = std::move(value); })
        .StaticProperty(
            "luaBind", [] { return BindRunner::luaBind(); },
            [](Action value) { BindRunner::luaBind() = std::move(value); });
}

/// The Lua host's page index is the current catalogue's Lua record whose file ends with the name it asks for.
void InstallLuaSheet() {
    // The instance is fetched inside the lambda, so a request made after the catalogue was
    // replaced searches the new one. `db` also holds the catalogue through the search, since
    // `sheet` is a plain pointer into it. With no catalogue or no Lua sheet the answer is null.
    LuaReader::sheet() = [](std::string_view fileEnd) -> std::shared_ptr<ILuaPages> {
        const auto db = AssetDB::instance();
        const AssetSheet* sheet = db ? db->Sheet(AssetType::Lua) : nullptr;
        if (!sheet) return nullptr;
        // The match is on raw trailing characters, not on path parts: "ui/main.lua" fits
        // "a/ui/main.lua" but also "a/gui/main.lua", so callers need an ending that is distinct
        // enough. An empty ending would fit any record.
        return sheet->SelectOneWhere<Asset_Lua>([&](const Asset_Lua& lua) { return lua.file.ends_with(fileEnd); });
    };
}

/// The languages search the current catalogue's sheets and find the word list among its language files.
class CatalogueLangHost final : public ILangHost {
public:
    // `visit` steers the walk: it returns true to go on and false to stop. Without a catalogue or
    // the sheet it is not called at all, which looks to the caller like an empty sheet.
    void ForEachFile(LangSheet sheet,
                     const std::function<bool(std::string_view name, std::string_view path)>& visit) override {
        const auto db = AssetDB::instance();
        // The cast carries the number over unchanged, so each LangSheet value must equal the
        // AssetType value of the sheet it means. Renumbering one enum without the other would
        // search the wrong sheet with no error.
        const AssetSheet* found = db ? db->Sheet(static_cast<AssetType>(sheet)) : nullptr;
        if (!found) return;
        for (const auto& asset : found->Snapshot()) {
            // The views are good for the length of the call, so a visitor that wants to keep a
            // name or path must copy it.
            if (!visit(asset->name(), asset->file)) return;
        }
    }

    // No catalogue and no record under `id` both give nullopt, so the caller cannot tell the two
    // apart. The id becomes a std::string for the lookup because SelectOne's key is one.
    std::optional<LangAsset> FindLangAsset(std::string_view id) override {
        const auto db = AssetDB::instance();
        const auto lang = db ? db->SelectOne<Asset_Lang>(AssetType::Lang, std::string(id)) : nullptr;
        if (!lang) return std::nullopt;
        // The storage place and hash are taken as they are now; the answer does not follow a later
        // setStorge or setHashCode on the record.
        return LangAsset{lang->storge(), lang->hashCode()};
    }
};

}  // namespace

// The hooks can go in before a catalogue exists, because they look for one when they are called
// and answer with nothing until then. Among the register calls, the enums come first, as later
// signatures use AssetType and AssetLife, and the records come before the engine records that
// derive from them. A new area should keep to that order.
void RegisterCatalogueTypes(Module& module) {
    InstallLuaSheet();
    // The host has no fields of its own, so this one instance can serve any number of lookups.
    LangHost::Install(std::make_shared<CatalogueLangHost>());
    RegisterEnums(module);
    RegisterVersions(module);
    RegisterRecords(module);
    RegisterEngineRecords(module);
    RegisterBundleLoading(module);
    RegisterFacade(module);
    RegisterCatalogue(module);
    RegisterLoadLogAndBinding(module);
}

}  // namespace keln
