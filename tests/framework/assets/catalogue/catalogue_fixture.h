#pragma once

#include <string>

#include "framework/foundation/runtime/file_tools.h"
#include "platform/device/device.h"
#include "tests/support/temp_folder.h"

namespace keln {

/// A packed folder and a persistent folder of their own, with the storage roots started over them.
class CatalogueFolders {
public:
    CatalogueFolders() {
        Device::SetPaths({.packed = packed.path(), .data = packed.path(), .persistent = persistent.path()});
        FileTools::Start();
    }

    std::string CacheFile(std::string_view name) const {
        return FileTools::persistentCachePath() + "/" + std::string(name);
    }

    support::TempFolder packed;
    support::TempFolder persistent;
};

}  // namespace keln
