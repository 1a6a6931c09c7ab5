#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

// The Lua page index and its pack, as the catalogue's Lua records read them. The pack holds one page per module: the
// page's payload (the source, or with `protect` its raw deflate sealed in the protected container) scrambled with the
// mask and then zlib-compressed, pages one after another. The index is one zlib stream of the int32 mask and a child
// block of the pack's catalogue path and, for each page, int32 key (the UTF-16 hash of the module key), offset, size
// and unpacked size.

namespace keln::pack {

struct LuaPages {
    Bytes index;
    Bytes pack;
};

/// Module sources by key, and further keys that lead to the page of a module.
struct LuaModules {
    std::map<std::string, std::string> sources;
    /// From an alias to the key of a module in `sources`.
    std::map<std::string, std::string> aliases;
};

/// One page per module, found under its key and its aliases. Throws `PackError` when two keys share a hash, or the
/// pack would pass 2 GiB.
LuaPages WriteLuaPages(const LuaModules& modules, const std::string& packFile, int32_t mask, bool protect);

/// The reverse, for comparing with a publication: module sources by key hash, and the pack's path. Throws on anything
/// that is not such a pair.
struct LuaPagesContent {
    std::string packFile;
    int32_t mask = 0;
    std::map<int32_t, std::string> sources;
    bool operator==(const LuaPagesContent&) const = default;
};
LuaPagesContent ReadLuaPages(ByteSpan index, ByteSpan pack);
/// What `ReadLuaPages` gives for what `WriteLuaPages` was given.
LuaPagesContent ContentOf(const LuaModules& modules, const std::string& packFile, int32_t mask);

}  // namespace keln::pack
