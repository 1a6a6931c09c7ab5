/*
 * Opens bundles and loads objects and scenes from them. Opening has two steps: the work reads and
 * checks the bytes, and its completion creates the bundle and lists it as open. The blocking calls
 * run both in a row, the others hand the work to a request. Each load has its own `AssetLoader`,
 * whose `Finish` must return before the result may be used. What was loaded is kept by path until
 * the bundle is dismantled.
 */
#include "platform/content/bundle.h"

#include <fmt/core.h>

#include "platform/content/asset_loader.h"
#include "platform/content/fault_place.h"
#include "platform/content/object_files.h"
#include "platform/content/packed_file.h"
#include "platform/core/log.h"

namespace platform {
namespace {

using Progress = Delegate<void(float)>;
using SharedFile = std::shared_ptr<const BundleFile>;

std::vector<Ref<Bundle>>& OpenBundles() {
    static std::vector<Ref<Bundle>> bundles;
    return bundles;
}

// `Find` goes by name, so names must be unique among open bundles. A second one of the same name
// gives null and a warning, not an exception.
Ref<Bundle> Adopt(const SharedFile& file) {
    if (!Bundle::Find(file->name())) return OpenBundles().emplace_back(Create<Bundle>(file));
    Log::Warning(fmt::format("The bundle {} is already open", file->name()));
    return nullptr;
}

/// Having the bytes counts as the first half of the work.
LoadRequest::Completion Check(std::string_view origin, Bytes content, const Progress& onProgress) {
    onProgress(0.5f);
    // Maps the check onto the second half: a share of 0.5 is reported as 0.75.
    const Progress onChecked = [&](float share) { onProgress(0.5f + share / 2); };
    const SharedFile file = At(fmt::format("Cannot open {}", origin),
                               [&] { return std::make_shared<BundleFile>(std::move(content), onChecked); });
    return [file]() -> Ref<Object> { return Adopt(file); };
}

LoadRequest::Work FromFile(const std::string& path) {
    return [path](const Progress& onProgress) { return Check(path, ReadPackedFile(path), onProgress); };
}

LoadRequest::Work FromMemory(ByteSpan bytes) {
    // Copied, so the caller's buffer may go as soon as the call returns. The work moves the copy
    // out and can therefore run only once.
    return [copy = std::make_shared<Bytes>(bytes.begin(), bytes.end())](const Progress& onProgress) {
        return Check("a bundle in memory", std::move(*copy), onProgress);
    };
}

Ref<Bundle> OpenAtOnce(const LoadRequest::Work& work) {
    // Stays null when the work or its completion throws.
    Ref<Object> opened;
    Log::Guard(nullptr, [&] { opened = work([](float) {})(); });
    return opened.As<Bundle>();
}

}  // namespace

Ref<Bundle> Bundle::OpenFile(const std::string& path) { return OpenAtOnce(FromFile(path)); }

std::shared_ptr<BundleRequest> Bundle::OpenFileAsync(const std::string& path) {
    return std::make_shared<BundleRequest>(FromFile(path));
}

Ref<Bundle> Bundle::OpenMemory(ByteSpan bytes) { return OpenAtOnce(FromMemory(bytes)); }

std::shared_ptr<BundleRequest> Bundle::OpenMemoryAsync(ByteSpan bytes) {
    return std::make_shared<BundleRequest>(FromMemory(bytes));
}

// Returns a copy, so a caller can go through it while bundles open or close.
std::vector<Ref<Bundle>> Bundle::AllOpen() { return OpenBundles(); }

Ref<Bundle> Bundle::Find(std::string_view name) {
    for (const Ref<Bundle> bundle : OpenBundles()) {
        if (bundle->name() == name) return bundle;
    }
    return nullptr;
}

Ref<Object> Bundle::Load(std::string_view address, const Type& type) { return Load(address, type, {}); }

Ref<Object> Bundle::Load(std::string_view address, const Type& type, const AssetBuilder& decoded) {
    Ref<Object> loaded;
    // A path that the bundle does not hold gives null without a log entry.
    if (isBeingDestroyed() || !Contains(AssetAddress(address).path)) return loaded;
    Log::Guard(this, [&] {
        AssetLoader loader;
        const Ref<Object> found = loader.Find(*this, AssetAddress(address), type, decoded);
        loader.Finish();
        // Set only after `Finish`: if a later step throws, the loader destroys the objects, and
        // the caller gets null instead of one of them.
        loaded = found;
    });
    return loaded;
}

std::shared_ptr<AssetRequest> Bundle::LoadAsync(std::string_view address, const Type& type) {
    const std::string path(AssetAddress(address).path);
    // With nothing to decode, the request gets its result at once: null for an unknown path, or
    // the object already loaded.
    if (!Contains(path) || Loaded(AssetAddress(address))) return std::make_shared<AssetRequest>(Load(address, type));

    // The bundle may be destroyed before the completion runs; `self` is then null, and so is the
    // result. The address is copied, but `type` is held by reference and must outlive the request.
    const auto complete = [self = Ref<Bundle>(this), address = std::string(address),
                           &type](const AssetBuilder& decoded) {
        return self ? self->Load(address, type, decoded) : nullptr;
    };
    // The work holds the file and not the bundle, so decoding touches no engine object. The
    // decoder is looked up here because that is allowed on the main thread only.
    return std::make_shared<AssetRequest>(
        LoadRequest::Work([file = file_, path, decode = DecoderFor(path), complete](const Progress&) {
            const AssetBuilder decoded = At(path, [&] { return decode(*file->Find(path)); });
            return LoadRequest::Completion([=] { return complete(decoded); });
        }));
}

Ref<Scene> Bundle::LoadScene(std::string_view path, LoadMode mode) {
    if (!Contains(path)) throw ArgumentError(fmt::format("The bundle {} holds no scene {}", name(), path));
    std::vector<Ref<SceneObject>> roots;
    AssetLoader loader;
    // Detached, so the bundle does not keep the scene's objects and will not destroy them when it
    // is dismantled. Faults reach the caller here, unlike in `Load`.
    loader.BuildDetached(*this, path, [&](AssetEntry& entry) { roots = BuildScene(entry, DecodeJson(entry.bytes())); });
    // Runs the steps left for later before the scene gets its roots, and ends the loader's hold on
    // the objects, which its destructor would otherwise destroy.
    loader.Finish();
    return Scene::Load(std::string(StemOf(path)), roots, mode);
}

void Bundle::Dismantle() {
    // Taken off the list first, so that lookups no longer find the bundle while its objects are
    // destroyed.
    std::erase(OpenBundles(), this);
    for (const auto& [path, objects] : std::exchange(loaded_, {})) objects->DestroyAll();
}

// A path can have several sets of objects, the newest last. Once the newest has lost a main object
// or the one asked for, the answer is null and the entry is built again; the older set stays in
// `loaded_`, so `Dismantle` still destroys what is left of it.
const AssetObjects* Bundle::Loaded(AssetAddress address) const {
    const auto [first, last] = loaded_.equal_range(address.path);
    const AssetObjects* current = first != last ? std::prev(last)->second.get() : nullptr;
    return current && !current->HasLost(address.name) ? current : nullptr;
}

void Bundle::Keep(const std::string& path, std::shared_ptr<AssetObjects> objects) {
    loaded_.emplace(path, std::move(objects));
}

void Bundle::Forget(const std::string& path, const AssetObjects& objects) {
    const auto [first, last] = loaded_.equal_range(path);
    // Compared by identity, as the path may also have sets from earlier loads, which must stay.
    const auto kept = std::find_if(first, last, [&](const auto& pair) { return pair.second.get() == &objects; });
    if (kept != last) loaded_.erase(kept);
}

}  // namespace platform
