#pragma once

#include <memory>
#include <string>

#include "framework/foundation/math/hash_code.h"
#include "framework/runtime/net/request.h"

namespace keln {

/// Fetches the file of a catalogue record into the download cache. Its listeners hear an error at the end of every
/// failed attempt, and stay when it is disposed: so a listener must not hold its own request, which it is handed.
class Req_AssetFile final : public Request {
public:
    using Listener = Delegate<void(std::shared_ptr<Req_AssetFile>, LoadResult)>;

    Req_AssetFile(std::shared_ptr<IFileAsset> asset, std::shared_ptr<StreamLoadCounter> catalogue);

    std::shared_ptr<ILoadRunner> CreateRunner() override;
    /// A file that was only on the site is in the cache now, and the catalogue counts it.
    void OnComplete();
    void OnError() override;

    /// Added again, it moves to the end and still runs once.
    void AddListener(const Listener& action) { _listeners.AddListener(action); }

    const std::shared_ptr<IFileAsset> asset;
    const std::shared_ptr<StreamLoadCounter> catalogue;

private:
    SimpleEvent<std::shared_ptr<Req_AssetFile>, LoadResult> _listeners;
};

/// Fetches a file to a path of its own, and checks its MD5 digest.
class Req_File final : public Request {
public:
    using Listener = Delegate<void(std::shared_ptr<Req_File>, LoadResult)>;

    /// The caller sets `url`, `fileSize` and `storage`.
    Req_File(std::string saveFile, HashCode hash);
    /// An asset's file, into the download cache.
    explicit Req_File(const IFileAsset& asset);

    std::shared_ptr<ILoadRunner> CreateRunner() override;
    void OnComplete();
    void OnError() override;
    void Dispose() override;

    /// The same download, to run without a queue: one attempt.
    std::shared_ptr<IRemoteFileLoader> DirectLoader();
    void AddListener(const Listener& action) { _listeners.AddListener(action); }
    HashCode fileHashCode() const { return _fileHashCode; }

    /// Empty when an asset's path would lead out of the cache; every attempt then fails.
    std::string saveFile;

private:
    HashCode _fileHashCode;
    SimpleEvent<std::shared_ptr<Req_File>, LoadResult> _listeners;
};

}  // namespace keln
