#include "framework/foundation/runtime/asset_path.h"

#include <algorithm>

namespace keln {

std::string ToAssetsPath(std::string_view path, std::string_view dataPath) {
    std::string slashed(path);
    std::ranges::replace(slashed, '\\', '/');
    if (dataPath.empty()) return slashed;

    constexpr std::string_view kAssets = "Assets";
    std::string result;
    for (size_t at = 0;;) {
        const size_t found = slashed.find(dataPath, at);
        if (found == std::string::npos) {
            result.append(slashed, at);
            return result;
        }
        result.append(slashed, at, found - at).append(kAssets);
        at = found + dataPath.size();
    }
}

}  // namespace keln
