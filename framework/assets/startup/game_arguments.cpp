#include "framework/assets/startup/game_arguments.h"

namespace keln {

std::string GameArguments::GetConfigURL() const {
    if (uriIndex < 0 || static_cast<size_t>(uriIndex) >= configURIs.size()) return std::string(NONE_CONFIG_URI);
    return configURIs[static_cast<size_t>(uriIndex)];
}

}  // namespace keln
