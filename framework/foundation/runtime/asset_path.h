#pragma once

#include <string>
#include <string_view>

namespace keln {

/// A path as the game's content names it: backslashes become slashes, and then every occurrence of the application's
/// data folder becomes "Assets". An empty data folder replaces nothing.
std::string ToAssetsPath(std::string_view path, std::string_view dataPath);

}  // namespace keln
