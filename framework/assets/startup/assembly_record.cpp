/*
 * Keeps the list of cached modules in memory and turns it into JSON and back. Entries lie in a
 * vector, which fixes their order in the file, and a map from id to position makes lookups quick;
 * each change has to keep the two in step. Reading is strict: one bad element fails the whole file
 * and deletes it together with the version file.
 */
#include "framework/assets/startup/assembly_record.h"

#include <fmt/core.h>

#include <filesystem>
#include <system_error>

#include "framework/foundation/runtime/file_tools.h"
#include "platform/core/error.h"

namespace keln {
namespace {

constexpr std::string_view kVersionFile = "assembly_version.ver";

Json Member(const Json& object, std::string_view key, Json::Kind kind) {
    Json value = object[key];
    // A member that is absent and one of the wrong kind fail alike: "version": "7" is text, not an
    // integer, and is refused.
    if (value.kind() != kind) throw FormatError(fmt::format("assembly record entry lacks \"{}\"", key));
    return value;
}

/// A damaged record and the version file beside it go together, so that the next start updates from scratch.
void Discard(const std::string& file) {
    std::error_code ignored;
    const std::filesystem::path path(file);
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path.parent_path() / kVersionFile, ignored);
}

}  // namespace

AssemblyCache AssemblyCache::FromJson(const Json& object) {
    if (!object.isObject()) throw FormatError("assembly record entry is no object");
    AssemblyCache entry;
    entry.id = Member(object, "id", Json::Kind::Text).AsText();
    entry.hash = HashCode::Parse(Member(object, "hash", Json::Kind::Text).AsText());
    entry.version = Member(object, "version", Json::Kind::Integer).AsInt64();
    entry.fileSize = Member(object, "fileSize", Json::Kind::Integer).AsInt64();
    return entry;
}

Json AssemblyCache::ToJson() const {
    return Json::Object({{"id", id}, {"hash", hash.ToString()}, {"version", version}, {"fileSize", fileSize}});
}

const AssemblyCache* AssemblyRecord::Assemblies::Find(std::string_view id) const {
    const auto found = index_.find(std::string(id));
    return found == index_.end() ? nullptr : &entries_[found->second];
}

// A new id is mapped to the current size, which is the position its entry gets: with two entries
// held, the third goes to 2. The map copies the id before the entry is moved away.
void AssemblyRecord::Assemblies::Put(AssemblyCache entry) {
    const auto [slot, added] = index_.try_emplace(entry.id, entries_.size());
    if (added) {
        entries_.push_back(std::move(entry));
    } else {
        entries_[slot->second] = std::move(entry);
    }
}

bool AssemblyRecord::Assemblies::Remove(std::string_view id) {
    const auto found = index_.find(std::string(id));
    if (found == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Erasing shifts all later entries down by one: taking b out of a, b, c moves c from 2 to 1.
    // The positions are therefore rebuilt, at a cost that grows with the record.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].id, i);
    return true;
}

void AssemblyRecord::Assemblies::Clear() {
    entries_.clear();
    index_.clear();
}

void AssemblyRecord::Read(const std::string& file) {
    assemblies.Clear();
    Bytes bytes;
    // Outside the try block, so a file that cannot be read throws without being deleted here; only
    // damaged content leads to Discard.
    if (!FileTools::ReadFile(file, bytes)) return;
    try {
        const Json array = Json::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!array.isArray()) return;
        for (const Json& element : array.items()) assemblies.Put(AssemblyCache::FromJson(element));
    } catch (const Error&) {
        // Runs before the rethrow, so both files are gone by the time the caller handles the
        // error.
        Discard(file);
        throw;
    }
}

std::string AssemblyRecord::ToString() const {
    Json array = Json::Array();
    for (const AssemblyCache& entry : assemblies) array.Add(entry.ToJson());
    return array.ToString();
}

void AssemblyRecord::Write(const std::string& file) const { FileTools::WriteFile(file, ToString()); }

}  // namespace keln
