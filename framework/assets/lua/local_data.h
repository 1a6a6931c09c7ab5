#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/scene/behaviour.h"
#include "platform/script/lua_state.h"

namespace keln {

/// The persistent key/value store of texts in "LocalData.dat" under the runtime folder: read whole on first use,
/// rewritten whole one frame after a change, and once more at quit when changes wait. A failed write raises from the
/// write task and leaves the changes waiting, so that the next change or the quit writes them again. Main thread only.
///
/// The file is a sequence of records, each a key and a value in the string form (int32 UTF-8 byte count, then the
/// bytes), with no header and no count.
namespace LocalData {

/// `FileTools::persistentRuntimePath()` + "/LocalData.dat", taken when first needed.
std::string LocalDataFile();

/// Texts by key.
using Records = std::map<std::string, std::string, std::less<>>;
/// The records of a file's bytes, added to `into`, which the store does once. A record cut short or a key twice
/// throws, and keeps the records before it.
void ReadRecords(ByteSpan bytes, Records& into);

void WriteString(std::string_view key, std::string_view val);
void WriteInt(std::string_view key, int32_t val);
void WriteLong(std::string_view key, int64_t val);
/// The shortest text that reads back as the same number, with a decimal point.
void WriteFloat(std::string_view key, float val);
void WriteDouble(std::string_view key, double val);
/// "True" or "False".
void WriteBool(std::string_view key, bool val);
/// The table's JSON text; nothing for a missing table or one that gives no JSON object.
void WriteLua(std::string_view key, const LuaTable& tb);
/// Standard Base64.
void WriteBuffer(std::string_view key, ByteSpan buf);

std::string ReadString(std::string_view key, std::string_view defaultVal = {});
/// A missing key, or a text that is not such a number, gives the default.
int32_t ReadInt(std::string_view key, int32_t defaultVal = 0);
int64_t ReadLong(std::string_view key, int64_t defaultVal = 0);
float ReadFloat(std::string_view key, float defaultVal = 0);
double ReadDouble(std::string_view key, double defaultVal = 0);
/// "True" or "False" in any letter case, white space around allowed; any other stored text throws `FormatError`.
bool ReadBool(std::string_view key, bool defaultVal = false);
/// A table in the host's state, or null (a parse error is logged).
LuaTable ReadLua(std::string_view key);
/// Null for an empty or missing text, or one that is no Base64 (logged).
std::optional<Bytes> ReadBuffer(std::string_view key);

void DeleteKey(std::string_view key);
void DeleteAll();

/// Writes waiting changes now. The store calls it when the application quits.
void Flush();
/// Whether a write task is waiting for its frame.
bool writePending();

}  // namespace LocalData

/// Placed on the long-lived object with the first change: writes what waits when the application quits, so that the
/// changes of the last frame are kept.
class LocalDataSaver final : public Behaviour {
public:
    void OnQuit() override { LocalData::Flush(); }
};

}  // namespace keln
