#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/json/json.h"
#include "platform/reflect/conversion.h"

namespace platform {

class AssetLoader;
class AssetObjects;
class Bundle;
class BundleFile;

/// One entry of a bundle while its kind (asset_kind.h) makes objects of it. The loader owns it, until the last step
/// given to `Later` has run. Every fault is thrown, and a kind lets it pass. Main thread only.
class AssetEntry {
public:
    const std::string& path() const { return path_; }
    /// The file as it was authored.
    ByteSpan bytes() const { return bytes_; }
    /// What a file such as a picture cannot say for itself: the JSON object in the entry `path() + ".json"` of the
    /// same bundle. An empty object when there is no such entry.
    Json settings() const;

    /// Hands an object over to the bundle; do so as soon as it is made. Without a name it is a main object, found by
    /// the path and its type; with one it is found as "path#name". A nameless object is called after that, or the file.
    template <class T>
    Ref<T> Add(Ref<T> object, std::string name = {}) {
        AddObject(object, std::move(name));
        return object;
    }

    /// The object that "path", "path#name" or, within this entry, "#name" leads to; never null. The path is looked
    /// for in this bundle, then in the other open ones. Whatever its kind left for `Later` may not have run yet.
    Ref<Object> Resolve(std::string_view reference, const Type& type);
    template <class T>
    Ref<T> Resolve(std::string_view reference) {
        return Resolve(reference, TypeOf<T>()).template As<T>();
    }

    /// Sets the stored members of an engine object, or of a `BorrowedValue(record)`, as `FillRecordStrictly` does.
    void Fill(const Value& target, const Json& fields);
    /// The value under `key`, read like a stored member of that type: a number, `Color`, enum, `Ref`, list, record.
    template <class T>
    T Read(const Json& object, std::string_view key, T fallback = T()) {
        return object.Contains(key) ? T(FromValue<T>(ReadValue(object, key, TypeOf<T>()))) : fallback;
    }

    /// Runs `step` before the load returns, but after the entries under way have made their objects. A kind whose
    /// files may refer to each other in cycles or long chains adds its objects first and resolves in here.
    void Later(Action step);

private:
    friend class AssetLoader;

    AssetEntry(AssetLoader& loader, Bundle& bundle, std::string_view path);

    void AddObject(Ref<Object> object, std::string name);
    Value ReadValue(const Json& object, std::string_view key, const Type& type);

    AssetLoader& loader_;
    Ref<Bundle> bundle_;
    std::shared_ptr<const BundleFile> file_;
    std::string path_;
    ByteSpan bytes_;
    std::shared_ptr<AssetObjects> objects_;
};

/// Throws `FormatError` unless `object` is a JSON object that has no other keys than these.
void AllowOnlyKeys(const Json& object, std::initializer_list<std::string_view> keys);

}  // namespace platform
