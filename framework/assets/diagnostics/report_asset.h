#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class LuaTable;
class Module;
class Type;
}  // namespace platform

namespace keln {

/// Writes, for every engine object reachable from the static members of the game's registered types, each path of
/// members by which it is held, to "memory_snap/<yy-MM-dd_HH-mm>.mem" under the runtime folder. The walk takes one
/// type per frame on the main thread, and keeps its own stack, so a deep or cyclic graph costs no recursion.
namespace ReportAsset {

using SnapUpdate = Delegate<void(std::string o, float p)>;
using SnapComplete = Delegate<void()>;

/// One engine object and the paths that reach it, each a list of labels from a static root down.
struct UsaStack {
    Ref<Object> obj;
    std::vector<std::vector<std::string>> _pathList;
};

/// The objects reached in the order first reached.
class UsageMap {
public:
    UsaStack& At(const Ref<Object>& object);
    /// Appends `other`'s paths to the records here, adding new objects at the end.
    void Merge(UsageMap&& other);
    const std::vector<UsaStack>& records() const { return records_; }

private:
    std::vector<UsaStack> records_;
    std::unordered_map<const Object*, size_t> index_;
};

bool running();
void Stop();

/// Starts a snapshot as a main-thread task; either callback may be empty.
void SnapMemory(SnapUpdate onUpdate, SnapComplete onComplete);
/// The same with a script table's "onUpdate" and "onComplete".
void SnapMemory(const LuaTable& tb);

/// Whether the walk looks into values of this type: not the logger, this report, text, enums or plain values, nor
/// anything whose names speak of editing, protocol buffers, native code, threads or wrappers.
bool IsCheckable(const Type* type);
/// Whether a module's types are walked: one whose name holds "Assembly", "game" or "keln", the framework's own layers
/// ("foundation" to "shell", not the engine's "platform"), and the game's code modules that start-up loaded; none whose
/// name speaks of editing.
bool IsSearched(const Module& module);
/// Walks one type's static members into `usage`.
void WalkType(const Type& type, UsageMap& usage);
/// The report text of the records.
std::string Render(const UsageMap& usage);

}  // namespace ReportAsset
}  // namespace keln
