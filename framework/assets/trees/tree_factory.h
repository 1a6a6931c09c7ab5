#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/assets/trees/tree_core.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/delegate.h"

namespace keln {

class IRunner;

/// The node kinds that tree files may name, by their int32 code: how to make a node of each, and how to read its own
/// fields. The code that uses trees registers them before any tree is read; the readers know nothing else of a kind.
/// Main thread only, not locked.
namespace TreeFactory {

/// Makes a new node; it may give null.
using NewInstance = Delegate<std::shared_ptr<TreeCore>()>;
/// Reads the node's own fields from the node's block, with strings as indexes into the file's string pool.
using ReadCall = Delegate<void(IByteReader& reader, StringTable pool, TreeCore& node)>;

/// When the code is registered already, the class of higher script version wins (equal keeps the old one), with its
/// own reader or none.
void Register(int32_t code, NewInstance newInstance, ReadCall reader = {});
template <class T>
void Register(int32_t code, ReadCall reader = {}) {
    Register(code, NewInstance([] { return std::shared_ptr<TreeCore>(TreeCore::New<T>()); }), std::move(reader));
}
/// Forgets every registration.
void Reset();
/// True once a code is registered.
bool isInited();

/// A new node, or null after logging "{0} is not exist" to the platform log when the code is not registered.
std::shared_ptr<TreeCore> CreateInstance(int32_t code);
/// A `TreeIgnore` when the code is not registered; otherwise a new node with its fields read, or null when the
/// factory gave none, whose fields are then left unread.
std::shared_ptr<TreeCore> CreateInstance(int32_t code, IByteReader& reader, StringTable pool);
/// The code in decimal.
std::string GetName(int32_t code);

/// For a behaviour-tree runner. They do nothing.
void StartWatch(IRunner* runner);
void StopWatch(IRunner* runner);

}  // namespace TreeFactory
}  // namespace keln
