#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/assets/trees/tree_core.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/bytes.h"

// Tree files. The current layout: uint32 magic 0xAB3FF3BA, int32 version 1, a child block with an int32 count and the
// string pool, and a child block with the tree. The older layout has no magic, version or count. A tree block is an
// int32 pool index (checked, not used), the root's int32 code and one child block per child of the root; a node's
// block is its int32 code, its own fields as its kind reads them, and one child block per child.
//
// Nodes are numbered in pre-order from 1 below the root. A tree nests at most `kMaxTreeDepth` levels below its root.

namespace keln {

inline constexpr int kMaxTreeDepth = 256;

/// Reads a tree file of either layout. Main thread only, as the node registry.
namespace Bin2Tree {

/// The root, or null when the root's code makes no node. `source` names the file in messages. Throws on a damaged
/// file; no part of a tree is returned then.
std::shared_ptr<TreeCore> Read(std::shared_ptr<const Bytes> bytes, std::string_view source);
inline std::shared_ptr<TreeCore> Read(Bytes bytes, std::string_view source) {
    return Read(std::make_shared<const Bytes>(std::move(bytes)), source);
}
/// The same root as a `T`; a root of another class throws `ConversionError`.
template <class T>
std::shared_ptr<T> Read(Bytes bytes, std::string_view source) {
    std::shared_ptr<TreeCore> root = Read(std::move(bytes), source);
    if (!root) return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(root);
    if (!typed)
        throw ConversionError(fmt::format("{0} of {1} is not a {2}", root->ToString(), source, CppName(typeid(T))));
    return typed;
}

/// Reads the next child block of `reader` as one node with all below it, numbering from `counter` on. Null for a
/// node that is dropped: an unregistered code, or a factory that gave none.
std::shared_ptr<TreeCore> ReadChild(IByteReader& reader, StringTable pool, int32_t& counter, std::string_view source);

}  // namespace Bin2Tree

/// Reads the current layout only.
namespace Bin2TreeV1 {

std::shared_ptr<TreeCore> Read(std::shared_ptr<const Bytes> bytes, std::string_view source);
inline std::shared_ptr<TreeCore> Read(Bytes bytes, std::string_view source) {
    return Read(std::make_shared<const Bytes>(std::move(bytes)), source);
}
/// In place, from `size` bytes of native memory, as a package's pages are read.
std::shared_ptr<TreeCore> Read(const uint8_t* pointer, int32_t size, std::string_view source);

}  // namespace Bin2TreeV1
}  // namespace keln
