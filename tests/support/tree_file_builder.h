#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/chunk_writer.h"

namespace support {

/// One node of a tree file as the authoring tools lay it out: its code, its own field bytes and its children.
struct TreeNodeSpec {
    int32_t code = 0;
    ChunkWriter fields;
    std::vector<TreeNodeSpec> children;
};

inline ChunkWriter& PutText(ChunkWriter& writer, const std::string& text) {
    writer.Put(static_cast<int32_t>(text.size()));
    writer.bytes.insert(writer.bytes.end(), text.begin(), text.end());
    return writer;
}

/// A node record: the code, the fields, one child block per child.
inline ChunkWriter NodeRecord(const TreeNodeSpec& node) {
    ChunkWriter block;
    block.Put(node.code);
    block.bytes.insert(block.bytes.end(), node.fields.bytes.begin(), node.fields.bytes.end());
    for (const TreeNodeSpec& child : node.children) block.PutChunk(NodeRecord(child));
    return block;
}

/// A tree block: the name's pool index, the root's code and the root's children.
inline ChunkWriter TreeBlock(int32_t nameIndex, int32_t rootCode, const std::vector<TreeNodeSpec>& children) {
    ChunkWriter block;
    block.Put(nameIndex, rootCode);
    for (const TreeNodeSpec& child : children) block.PutChunk(NodeRecord(child));
    return block;
}

inline ChunkWriter PoolBlock(const std::vector<std::string>& pool, bool counted) {
    ChunkWriter block;
    if (counted) block.Put(static_cast<int32_t>(pool.size()));
    for (const std::string& text : pool) PutText(block, text);
    return block;
}

/// A whole tree file, of the current layout or of the older one without magic, version or count.
inline std::vector<uint8_t> TreeFile(const std::vector<std::string>& pool, int32_t rootCode,
                                     const std::vector<TreeNodeSpec>& children, bool current = true) {
    ChunkWriter file;
    if (current) file.Put(uint32_t{0xAB3FF3BA}, int32_t{1});
    file.PutChunk(PoolBlock(pool, current));
    file.PutChunk(TreeBlock(0, rootCode, children));
    return file.bytes;
}

}  // namespace support
