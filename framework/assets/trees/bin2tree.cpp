/*
 * Turns the bytes of a tree file into linked TreeCore nodes. The public Read functions pick a
 * layout, whose reader loads the string pool and passes it to ReadTree; that makes the root and
 * reads its children. ReadChildren and ReadNode then call each other, one level deeper each time,
 * while TreeFactory picks each node's class and reads its fields. One counter is passed by
 * reference through the whole walk, so numbers run on across branches. Damage is reported by
 * exception, which abandons the tree.
 */
#include "framework/assets/trees/bin2tree.h"

#include <algorithm>
#include <vector>

#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"

namespace keln {
namespace {

using Nodes = std::vector<std::shared_ptr<TreeCore>>;

// Declared ahead because it and ReadChildren call each other. A null result means that the node
// was dropped, not that the file is damaged.
std::shared_ptr<TreeCore> ReadNode(IByteReader& block, StringTable pool, int32_t& counter, std::string_view source,
                                   int depth);

/// The children of a node, or of a root, one child block each to the end of `block`; dropped ones are left out.
Nodes ReadChildren(IByteReader& block, StringTable pool, int32_t& counter, std::string_view source, int depth) {
    Nodes children;
    while (block.byteAvailable() > 0) {
        // Each child is confined to its own block, so dropping one skips everything below it and
        // leaves its siblings readable.
        const std::shared_ptr<IByteReader> child = block.ReadChild();
        if (std::shared_ptr<TreeCore> node = ReadNode(*child, pool, counter, source, depth)) {
            children.push_back(std::move(node));
        }
    }
    return children;
}

std::shared_ptr<TreeCore> ReadNode(IByteReader& block, StringTable pool, int32_t& counter, std::string_view source,
                                   int depth) {
    // Depth is 1 for a child of the root, so level 256 is still read and level 257 throws. This
    // bounds the recursion, whose depth the file decides.
    if (depth > kMaxTreeDepth) {
        throw FormatError(fmt::format("{0} is nested more than {1} levels deep", source, kMaxTreeDepth));
    }
    const int32_t code = block.ReadInt();
    // The kind's field reader runs in here and must stop exactly after its own fields, since the
    // rest of the block is taken as child blocks.
    std::shared_ptr<TreeCore> node = TreeFactory::CreateInstance(code, block, pool);
    if (!node) {
        GlobalLogger::Error(fmt::format("Tree [{0}] cell [{1}] cmd:{2}  no found", counter, source, code));
        return nullptr;
    }
    // Dropped nodes leave before the counter moves, so they use no number.
    if (dynamic_cast<TreeIgnore*>(node.get())) return nullptr;
    // Numbered before its children, which gives pre-order: for A with child A1, a dropped B, then
    // C, the numbers are A 1, A1 2, C 3.
    node->hierarchyId = counter++;
    Nodes children;
    try {
        children = ReadChildren(block, pool, counter, source, depth + 1);
    } catch (const std::exception&) {
        // Each enclosing node logs as the exception passes, so one fault leaves a trail from the
        // innermost parent outwards. The counter shown is the next free number, not this node's.
        Log::Error(fmt::format("tree {0} parse children error {1} {2}", source, code, counter));
        throw;
    }
    node->SetChildren(children);
    return node;
}

/// The tree block of a file: the checked name index, the root's code, and the root's children.
std::shared_ptr<TreeCore> ReadTree(IByteReader& block, StringTable pool, std::string_view source) {
    // Read for its effect on the position and for its check; the string is not used.
    ByteArrayTools::ReadString(block, pool);
    const int32_t code = block.ReadInt();
    // Made from the code alone, so a root's own fields are not read and child blocks must follow
    // directly. It keeps hierarchyId 0.
    std::shared_ptr<TreeCore> root = TreeFactory::CreateInstance(code);
    if (!root) return nullptr;
    int32_t counter = 1;
    const Nodes children = ReadChildren(block, pool, counter, source, 1);
    root->SetChildren(children);
    return root;
}

/// Strings to the end of the block.
void ReadPool(IByteReader& block, std::vector<std::string>& pool) {
    while (block.byteAvailable() > 0) pool.push_back(block.ReadString());
}

std::shared_ptr<TreeCore> ReadCurrent(IByteReader& reader, std::string_view source) {
    if (reader.ReadUint() != TreeCore::MAGIC_CODE) {
        throw FormatError(fmt::format("{0} bad buffer format, magic dismatch", source));
    }
    if (reader.ReadInt() != TreeCore::ENCODE_VERSION) {
        throw FormatError(fmt::format("{0} bad version , the parse for version == 1 only", source));
    }
    const std::shared_ptr<IByteReader> poolBlock = reader.ReadChild();
    // The count is a hint from the file: every string takes at least its own 4-byte count.
    const int32_t count = poolBlock->ReadInt();
    std::vector<std::string> pool;
    // The clamp keeps a wrong count from reserving too much: with 40 bytes left, a count of
    // 1000000 reserves 10 and a negative one 0. ReadPool goes by the bytes, not by the count.
    pool.reserve(static_cast<size_t>(std::clamp(count, 0, poolBlock->byteAvailable() / 4)));
    ReadPool(*poolBlock, pool);
    // The pool ends with this call, so a node must copy the strings it wants to keep.
    return ReadTree(*reader.ReadChild(), pool, source);
}

std::shared_ptr<TreeCore> ReadOlder(IByteReader& reader, std::string_view source) {
    const std::shared_ptr<std::vector<std::string>> pool = ListPool<std::string>::Get();
    // Returns the borrowed list on every way out, including a throw from the reads below.
    const ScopeExit release([&pool] { ListPool<std::string>::Release(pool); });
    ReadPool(*reader.ReadChild(), *pool);
    return ReadTree(*reader.ReadChild(), *pool, source);
}

}  // namespace

std::shared_ptr<TreeCore> Bin2Tree::Read(std::shared_ptr<const Bytes> bytes, std::string_view source) {
    ByteReader reader(std::move(bytes));
    if (reader.ReadUint() == TreeCore::MAGIC_CODE) {
        // Only a probe so far; the reader goes back to the start because ReadCurrent checks the
        // magic itself.
        reader.Reset();
        return ReadCurrent(reader, source);
    }
    reader.Reset();
    return ReadOlder(reader, source);
}

std::shared_ptr<TreeCore> Bin2Tree::ReadChild(IByteReader& reader, StringTable pool, int32_t& counter,
                                              std::string_view source) {
    const std::shared_ptr<IByteReader> block = reader.ReadChild();
    // Starts at depth 1, as ReadTree does, so the caller's own node counts as the root.
    return ReadNode(*block, pool, counter, source, 1);
}

std::shared_ptr<TreeCore> Bin2TreeV1::Read(std::shared_ptr<const Bytes> bytes, std::string_view source) {
    ByteReader reader(std::move(bytes));
    // There is no fallback here: a file without the magic throws.
    return ReadCurrent(reader, source);
}

std::shared_ptr<TreeCore> Bin2TreeV1::Read(const uint8_t* pointer, int32_t size, std::string_view source) {
    // The caller's memory must stay valid until this returns.
    UnsafeByteReader reader(pointer, 0, size);
    return ReadCurrent(reader, source);
}

}  // namespace keln
