/*
 * Reads a folder of button pictures from disk into bundle entries, keyed by the resource paths
 * under which the tests pack them.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/support/bundle_of.h"

namespace keln::shell_art_test {

/// The sample's generated button pictures, as the application's resources, less those named in `without`.
inline support::BundleEntries GeneratedPictures(std::initializer_list<std::string_view> without = {}) {
    support::BundleEntries entries;
    const std::filesystem::path folder = std::string(KELN_SOURCE_FOLDER) + "/sample/resources/GeneratedUIButtons";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Names in `without` carry no extension: "NurturingSelected" is compared with the file's
        // stem, while the key below keeps the whole file name.
        if (std::ranges::find(without, entry.path().stem().string()) != without.end()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        entries["GeneratedUIButtons/" + entry.path().filename().string()] = bytes.str();
    }
    return entries;
}

}  // namespace keln::shell_art_test
