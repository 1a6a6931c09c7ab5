#pragma once

#include <string_view>

// The parts of "ui/icons.png#sword". Every result is a view of the argument.
namespace platform {

/// An entry, and the name of one of its objects. With no name, its main objects are meant.
struct AssetAddress {
    explicit AssetAddress(std::string_view text)
        : path(text.substr(0, text.find('#'))), name(path.size() < text.size() ? text.substr(path.size() + 1) : "") {}

    std::string_view path;
    std::string_view name;
};

/// "icons": the file's name without its folders and its last extension.
inline std::string_view StemOf(std::string_view path) {
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

/// ".png", or nothing.
inline std::string_view ExtensionOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1 + StemOf(path).size());
}

}  // namespace platform
