#pragma once

/// How a folder teaches bundles to load its files. It registers each kind from its register_types.cpp:
///
///     void BuildPicture(AssetEntry& entry, Pixels pixels) {
///         const Ref<Texture> texture = entry.Add(Create<Texture>(std::move(pixels)));
///         entry.Add(Create<Sprite>(texture, entry.Read(entry.settings(), "pivot", Vector2(0.5f, 0.5f))));
///     }
///     RegisterAssetKind({".png", ".jpg"}, &DecodePicture, &BuildPicture);
///     RegisterAssetKind({".mat"}, &DecodeJson, &BuildMaterial);
///
/// Either function reports a fault by throwing. The loader adds the file's name and destroys what has been added.

#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/content/asset_entry.h"

namespace platform {

/// Makes an entry's objects, once, on the main thread.
using AssetBuilder = Delegate<void(AssetEntry&)>;
/// Does the part of the work that needs no engine object. It may run on any thread.
using AssetDecoder = Delegate<AssetBuilder(ByteSpan)>;

namespace detail {
void AddAssetKind(std::initializer_list<std::string_view> extensions, const AssetDecoder& decoder);
}

/// Extensions have their dot, and match in any case. Throws `ArgumentError` for one that is taken. Main thread only.
/// A background load runs `decode` on another thread.
template <class Decoded>
void RegisterAssetKind(std::initializer_list<std::string_view> extensions, Decoded (*decode)(ByteSpan),
                       void (*build)(AssetEntry&, Decoded)) {
    detail::AddAssetKind(extensions, [=](ByteSpan bytes) -> AssetBuilder {
        return [build, decoded = std::make_shared<Decoded>(decode(bytes))](AssetEntry& entry) {
            build(entry, std::move(*decoded));
        };
    });
}
/// For a kind with nothing to decode beforehand.
void RegisterAssetKind(std::initializer_list<std::string_view> extensions, void (*build)(AssetEntry&));

/// An object of the client's own, which a reference in any bundle may name in place of a path.
void RegisterBuiltInAsset(std::string_view name, Ref<Object> (*get)());
/// None for a name that is not one.
Ref<Object> FindBuiltInAsset(std::string_view name);

/// The `decode` of the kinds that are written in JSON. The text must be a JSON object.
Json DecodeJson(ByteSpan bytes);

bool HasAssetKind(std::string_view path);
/// For a path whose extension has no kind, a decoder that throws. Main thread only.
AssetDecoder DecoderFor(std::string_view path);

}  // namespace platform
