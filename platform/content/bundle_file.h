#pragma once

// The bundle's file format, which docs/formats.md describes. Nothing here needs the main thread.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"

namespace platform {

/// The checked content of one bundle, in memory. It never changes, so threads may share it.
class BundleFile {
public:
    using Entries = std::map<std::string, ByteSpan, std::less<>>;

    /// Throws `FormatError` unless every byte is as it was written. `onProgress` hears the share checked so far.
    explicit BundleFile(Bytes content, const Delegate<void(float)>& onProgress = {});
    BundleFile(const BundleFile&) = delete;
    BundleFile& operator=(const BundleFile&) = delete;

    const std::string& name() const { return name_; }
    /// By path. The bytes live as long as this does.
    const Entries& entries() const { return entries_; }
    /// Null when there is no such entry.
    const ByteSpan* Find(std::string_view path) const;

private:
    Bytes content_;
    std::string name_;
    Entries entries_;
};

/// Puts a bundle together. The same name and entries give the same bytes, in whatever order they were added.
class BundleWriter {
public:
    /// Throws `ArgumentError` for a name that is empty or not UTF-8.
    explicit BundleWriter(std::string name);

    /// `content` is the file as it was authored. Throws `ArgumentError` for a path that is taken, is empty, is not
    /// UTF-8 or holds a "#".
    void Add(std::string path, ByteSpan content);
    void Add(std::string path, std::string_view content) { Add(std::move(path), AsBytes(content)); }

    Bytes ToBytes() const;

private:
    std::string name_;
    std::map<std::string, Bytes> entries_;
};

}  // namespace platform
