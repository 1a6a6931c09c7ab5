#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset_kind.h"
#include "platform/content/asset_path.h"
#include "platform/content/bundle_file.h"
#include "platform/content/load_request.h"
#include "platform/scene/scene.h"

namespace platform {

class AssetRequest;
class BundleRequest;

/// An open bundle: its file, held in memory, and the objects loaded from it, which it owns. Its name is the one that it
/// was written with. Main thread only.
class Bundle final : public Object {
public:
    /// The path is that of a plain file, or leads into the package ("game.apk!/assets/ui.bundle"). A bundle that is
    /// missing or damaged, or whose name is open already, gives none, and the log says why.
    static Ref<Bundle> OpenFile(const std::string& path);
    static std::shared_ptr<BundleRequest> OpenFileAsync(const std::string& path);
    /// Both copy the bytes before they return.
    static Ref<Bundle> OpenMemory(ByteSpan bytes);
    static std::shared_ptr<BundleRequest> OpenMemoryAsync(ByteSpan bytes);

    /// Oldest first.
    static std::vector<Ref<Bundle>> AllOpen();
    /// Null when none of that name is open.
    static Ref<Bundle> Find(std::string_view name);

    /// For the functions above.
    explicit Bundle(std::shared_ptr<const BundleFile> file) : file_(std::move(file)) {}

    const std::string& name() const override { return file_->name(); }
    const std::shared_ptr<const BundleFile>& file() const { return file_; }
    bool Contains(std::string_view path) const { return file_->Find(path) != nullptr; }

    /// The object of that type at "path" or "path#name"; a template also stands for the components of its root. It is
    /// made once, with what it refers to, and again only if it has been destroyed.
    ///
    /// None when there is no such object. An entry with a fault gives none too: that is logged with the file and the
    /// name at fault, and nothing that the load made is left.
    Ref<Object> Load(std::string_view address, const Type& type);
    template <class T>
    Ref<T> Load(std::string_view address) {
        return Load(address, TypeOf<T>()).template As<T>();
    }
    /// The same, but that the entry is decoded on another thread. Gives none if the bundle is unloaded meanwhile.
    std::shared_ptr<AssetRequest> LoadAsync(std::string_view address, const Type& type);

    /// Builds the scene anew, named after its file. Its objects are not the bundle's, though the assets that they refer
    /// to are. Throws when the entry is missing or has a fault; the loaded scenes then stay as they were.
    Ref<Scene> LoadScene(std::string_view path, LoadMode mode = LoadMode::Single);

    /// Destroys it at once, with every object loaded from it. Copies made by `Instantiate` stay.
    void Unload() { DestroyImmediate(this); }

private:
    friend class AssetLoader;

    void Dismantle() override;
    Ref<Object> Load(std::string_view address, const Type& type, const AssetBuilder& decoded);

    /// Null when the entry has to be built before that address can be answered.
    const AssetObjects* Loaded(AssetAddress address) const;
    void Keep(const std::string& path, std::shared_ptr<AssetObjects> objects);
    void Forget(const std::string& path, const AssetObjects& objects);

    std::shared_ptr<const BundleFile> file_;
    /// An entry that was built again has several. The last is current; what is left of the others may still be in use.
    std::multimap<std::string, std::shared_ptr<AssetObjects>, std::less<>> loaded_;
};

class BundleRequest final : public LoadRequest {
public:
    using LoadRequest::LoadRequest;
    /// None until it is done, and when it has failed.
    Ref<Bundle> bundle() const { return result().As<Bundle>(); }
};

class AssetRequest final : public LoadRequest {
public:
    using LoadRequest::LoadRequest;
    /// None until it is done, and when it has failed.
    Ref<Object> asset() const { return result(); }
};

}  // namespace platform
