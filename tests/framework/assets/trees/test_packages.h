#pragma once

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/math/hash_code.h"
#include "platform/core/bytes.h"
#include "tests/framework/assets/trees/test_nodes.h"
#include "tests/support/peer.h"
#include "tests/support/tree_file_builder.h"

namespace keln::test {

/// Node codes of the test trees.
constexpr int32_t kRoot = 1, kLeaf = 2;

/// Lays out an index and its pack with Python's struct and zlib: each page is scrambled with the mask first (unless
/// it is 0) and compressed second. Prints the index, the pack and the pack's MD5, in hex.
constexpr const char* kPackageWriter = R"(
import hashlib, struct, sys, zlib
mask = int(sys.argv[1])
def key(name):
    h = 0
    units = name.encode('utf-16-le')
    for i in range(0, len(units), 2):
        h = (h * 31 + int.from_bytes(units[i:i + 2], 'little')) & 0xffffffff
    return h - (1 << 32) if h >= 1 << 31 else h
def scramble(data, m):
    data, value, at, step = bytearray(data), m & 0xff, (m >> 8) & 0xff, (m >> 16) & 0xff
    while at < len(data):
        data[at] ^= value
        at += step
        step += 1
    return bytes(data)
pack, entries = b'', b''
for pair in sys.argv[2:]:
    name, tree = pair.split('=')
    tree = bytes.fromhex(tree)
    page = zlib.compress(scramble(tree, mask) if mask else tree)
    entries += struct.pack('<iiii', key(name), len(pack), len(page), len(tree))
    pack += page
index = struct.pack('<IIii', 0xAB3FF3BA, 1, mask, 6) + b'unused' + struct.pack('<i', len(entries)) + entries
print(index.hex())
print(pack.hex())
print(hashlib.md5(pack).hexdigest())
)";

inline Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

inline std::string Hex(const Bytes& bytes) {
    std::string hex;
    for (const uint8_t byte : bytes) hex += fmt::format("{:02x}", byte);
    return hex;
}

struct Package {
    Bytes index, pack;
    HashCode packHash;
};

inline Package WritePackage(int32_t mask, const std::vector<std::pair<std::string, Bytes>>& trees) {
    std::vector<std::string> arguments{std::to_string(mask)};
    for (const auto& [name, tree] : trees) arguments.push_back(name + "=" + Hex(tree));
    std::istringstream lines(support::RunPython(kPackageWriter, {}, arguments));
    std::string index, pack, hash;
    std::getline(lines, index);
    std::getline(lines, pack);
    std::getline(lines, hash);
    return {FromHex(index), FromHex(pack), HashCode::Parse(hash)};
}

/// A tree whose one leaf carries `value`.
inline Bytes TreeOf(int32_t value) {
    support::TreeNodeSpec leaf{kLeaf, {}, {}};
    leaf.fields.Put(value);
    return support::TreeFile({"tree"}, kRoot, {leaf});
}

inline int32_t LeafValue(const std::shared_ptr<TreeCore>& tree) {
    return std::dynamic_pointer_cast<TestNode>(tree->GetChildAt(0))->value;
}

}  // namespace keln::test
