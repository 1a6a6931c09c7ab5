/*
 * Packs a map of paths and contents into the bytes of a bundle, added in the map's sorted path
 * order, and can open a bundle from those bytes without a file on disk.
 */
#pragma once

#include <map>
#include <string>

#include "platform/content/bundle.h"

namespace support {

/// Contents by path.
using BundleEntries = std::map<std::string, std::string>;

inline std::string BundleBytes(const BundleEntries& entries, const std::string& name = "test") {
    platform::BundleWriter writer(name);
    for (const auto& [path, content] : entries) writer.Add(path, content);
    return std::string(platform::AsText(writer.ToBytes()));
}

inline platform::Ref<platform::Bundle> BundleOf(const BundleEntries& entries, const std::string& name = "test") {
    return platform::Bundle::OpenMemory(platform::AsBytes(BundleBytes(entries, name)));
}

}  // namespace support
