/*
 * Keeps texts by key in a map and saves the whole map to one file. Load fills the map on first
 * access; the Write functions turn their values into text and pass it to `write`, and the Read
 * functions parse the stored text. A change marks the store dirty and starts one coroutine that
 * saves on a later frame, so several changes in a frame cost one save. Flush replaces that waiting
 * coroutine with an immediate save.
 */
#include "framework/assets/lua/local_data.h"

#include <fmt/format.h>

#include "framework/assets/lua/json_lua.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/atomic_file.h"
#include "platform/core/number_format.h"
#include "platform/core/number_parse.h"
#include "platform/crypto/byte_text.h"
#include "platform/scene/scene_object.h"

namespace keln::LocalData {
namespace {

struct Store {
    // No value means not loaded yet; an empty map means loaded without records.
    std::optional<Records> s_cache;
    // Null when no write waits. `dirty` can still be set then, after a write that failed.
    std::shared_ptr<CoroutineTask> pending;
    /// Changes that no finished write holds yet.
    bool dirty = false;
    bool placed = false;
};

Store& store() {
    static Store state;
    return state;
}

void Schedule();

Records& Load() {
    Store& s = store();
    if (s.s_cache) return *s.s_cache;
    // Must hold a value before anything below can throw: WriteFile dereferences it unchecked, and
    // the catch block schedules such a write.
    s.s_cache.emplace();
    // What writes that a killed run left half done go, once, before this process writes the store itself.
    AtomicFile::SweepTemporaries(FileTools::persistentRuntimePath());
    Bytes bytes;
    if (!FileTools::ReadFile(LocalDataFile(), bytes)) return *s.s_cache;
    // Records read before a damaged one stay; the file is not read again in this process.
    try {
        ReadRecords(bytes, *s.s_cache);
    } catch (...) {
        // The kept records replace the damaged file: left as it is, it would fail the first caller of every launch.
        Schedule();
        // The caller that caused the load gets the error; the next one finds the cache filled with
        // the records that could be read.
        throw;
    }
    return *s.s_cache;
}

void WriteFile() {
    Store& s = store();
    ByteWriter writer;
    for (const auto& [key, value] : *s.s_cache) {
        writer.WriteString(key);
        writer.WriteString(value);
    }
    FileTools::WriteFile(LocalDataFile(), writer.ToBuffer());
    // Not reached when the write throws, so the changes still count as waiting.
    s.dirty = false;
}

Routine WriteTask() {
    // The wait has to come first. Schedule stores the task in `pending` after StartCoroutine
    // returns; a body that ran through before that would leave a finished task there and block
    // later writes.
    co_yield Wait::Frame();
    // Cleared first, so that a failure leaves the changes to the next write rather than to none.
    store().pending = nullptr;
    WriteFile();
}

void PlaceQuitFlush() {
    Store& s = store();
    if (s.placed) return;
    s.placed = true;
    const Ref<SceneObject> root = SceneObjectUtils::longLiveObject();
    if (root) root->AddComponent<LocalDataSaver>();
}

void Schedule() {
    Store& s = store();
    s.dirty = true;
    // The waiting task reads the map when it runs, so it covers this change as well.
    if (s.pending) return;
    PlaceQuitFlush();
    s.pending = CoroutineTask::StartCoroutine(WriteTask());
}

void write(std::string_view key, std::string val) {
    auto& cache = Load();
    const auto found = cache.find(key);
    if (found != cache.end()) {
        // Storing "5" over "5" causes no file write.
        if (found->second == val) return;
        found->second = std::move(val);
    } else {
        cache.emplace(std::string(key), std::move(val));
    }
    Schedule();
}

// The pointer leads into the map: it holds until the key is deleted, and a later write to the key
// changes the text behind it.
const std::string* Find(std::string_view key) {
    const auto& cache = Load();
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : &found->second;
}

template <class T>
T ReadNumber(std::string_view key, T defaultVal) {
    const std::string* text = Find(key);
    if (!text) return defaultVal;
    return TryParseNumber<T>(*text).value_or(defaultVal);
}

}  // namespace

std::string LocalDataFile() { return FileTools::persistentRuntimePath() + "/LocalData.dat"; }

void ReadRecords(ByteSpan bytes, Records& into) {
    ByteReader reader(Bytes(bytes.begin(), bytes.end()));
    while (reader.byteAvailable() > 0) {
        // Both strings are read before the insertion, so a record cut inside its value adds
        // nothing.
        std::string key = reader.ReadString();
        std::string value = reader.ReadString();
        // WriteFile saves from a map and cannot produce a repeated key, so one is treated as
        // damage.
        if (into.contains(key)) throw FormatError("LocalData.dat holds the key \"" + key + "\" twice");
        into.emplace(std::move(key), std::move(value));
    }
}

// The type is not stored. WriteInt of 42 and WriteString of "42" leave the same text, and the
// reading function decides how to parse it.
void WriteString(std::string_view key, std::string_view val) { write(key, std::string(val)); }
void WriteInt(std::string_view key, int32_t val) { write(key, std::to_string(val)); }
void WriteLong(std::string_view key, int64_t val) { write(key, std::to_string(val)); }
void WriteFloat(std::string_view key, float val) { write(key, FormatNumber(val)); }
void WriteDouble(std::string_view key, double val) { write(key, FormatNumber(val)); }
void WriteBool(std::string_view key, bool val) { write(key, val ? "True" : "False"); }

void WriteLua(std::string_view key, const LuaTable& tb) {
    const std::string text = JsonLua::ToJsonString(tb);
    // A rejected table leaves the key's earlier value in place.
    if (text.empty() || !Json::TryParse(text).isObject()) return;
    write(key, text);
}

void WriteBuffer(std::string_view key, ByteSpan buf) { write(key, ToBase64(buf)); }

std::string ReadString(std::string_view key, std::string_view defaultVal) {
    const std::string* text = Find(key);
    return text ? *text : std::string(defaultVal);
}

int32_t ReadInt(std::string_view key, int32_t defaultVal) { return ReadNumber(key, defaultVal); }
int64_t ReadLong(std::string_view key, int64_t defaultVal) { return ReadNumber(key, defaultVal); }
float ReadFloat(std::string_view key, float defaultVal) { return ReadNumber(key, defaultVal); }
double ReadDouble(std::string_view key, double defaultVal) { return ReadNumber(key, defaultVal); }

bool ReadBool(std::string_view key, bool defaultVal) {
    const std::string* text = Find(key);
    return text ? ParseBool(*text) : defaultVal;
}

LuaTable ReadLua(std::string_view key) {
    // Outside the `try`: an error from loading the store file goes up to the caller, while one in
    // this key's JSON is logged.
    const std::string* text = Find(key);
    if (!text || text->empty()) return {};
    try {
        return JsonLua::ToLua(Json::Parse(*text));
    } catch (const FormatError& e) {
        GlobalLogger::Error(e);
        return {};
    }
}

std::optional<Bytes> ReadBuffer(std::string_view key) {
    const std::string* text = Find(key);
    // An empty buffer is stored as an empty text, and so reads back as null.
    if (!text || text->empty()) return std::nullopt;
    std::optional<Bytes> bytes = FromBase64(*text);
    if (!bytes) GlobalLogger::Error(fmt::format("LocalData {0} is no Base64", key));
    return bytes;
}

void DeleteKey(std::string_view key) {
    auto& cache = Load();
    const auto found = cache.find(key);
    if (found == cache.end()) return;
    cache.erase(found);
    Schedule();
}

void DeleteAll() {
    auto& cache = Load();
    if (cache.empty()) return;
    cache.clear();
    Schedule();
}

void Flush() {
    Store& s = store();
    if (!s.dirty || !s.s_cache) return;
    // Cancelled so that the same contents are not written a second time on the next frame.
    if (s.pending) s.pending->Cancel();
    // Cleared before the write: should that throw, the next change can start a new task.
    s.pending = nullptr;
    WriteFile();
}

bool writePending() { return store().pending != nullptr; }

}  // namespace keln::LocalData
