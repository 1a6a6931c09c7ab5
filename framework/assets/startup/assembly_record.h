#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "platform/json/json.h"

namespace keln {

/// One downloaded code module or metadata file: its catalogue path, the catalogue version it came from, the MD5 of
/// its content and its size. The cached copy is named `id` + "." + the hash text. A plain value.
struct AssemblyCache {
    std::string id;
    int64_t version = 0;
    HashCode hash;
    int64_t fileSize = 0;

    /// From one element of the record file. Throws `FormatError` for an element that is no object or lacks one of
    /// the four members (the writer never makes one), and `HashCode::Parse`'s errors for a bad "hash".
    static AssemblyCache FromJson(const Json& object);
    /// {"id", "hash", "version", "fileSize"}, in that order.
    Json ToJson() const;

    bool operator==(const AssemblyCache&) const = default;
};

/// Which code modules and metadata files lie in the download cache, kept across runs in "assembly_record.ver": a
/// compact JSON array of `AssemblyCache::ToJson` objects in insertion order. Main thread.
class AssemblyRecord {
public:
    /// The entries by `id`, in insertion order; putting an existing key replaces its entry in place.
    class Assemblies {
    public:
        /// Null when there is no such entry; good until the next change.
        const AssemblyCache* Find(std::string_view id) const;
        bool Contains(std::string_view id) const { return Find(id) != nullptr; }
        void Put(AssemblyCache entry);
        /// Keeps the order of the others; false when there was no such entry.
        bool Remove(std::string_view id);
        void Clear();
        size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        const std::vector<AssemblyCache>& entries() const { return entries_; }
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

    private:
        std::vector<AssemblyCache> entries_;
        std::unordered_map<std::string, size_t> index_;
    };

    Assemblies assemblies;

    /// Replaces the content with the file's. A missing file, or JSON that is no array, leaves the record empty.
    /// A damaged file (JSON that does not parse, an element `FromJson` refuses) rethrows its error, keeping the
    /// entries put before, after deleting both this file and "assembly_version.ver" beside it, so that the next
    /// start downloads the modules again. A file that cannot be read throws `IoError`.
    void Read(const std::string& file);
    /// The whole record, replacing the file whole or not at all and creating its folder. Throws `IoError`.
    void Write(const std::string& file) const;
    /// Compact JSON text of the array.
    std::string ToString() const;
};

}  // namespace keln
