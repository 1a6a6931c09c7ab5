#pragma once

#include <string>

#include "framework/foundation/runtime/file_tools.h"
#include "tests/framework/assets/process_folders.h"

namespace keln {

/// The process's packed and persistent folders, with the storage roots started over them.
class CatalogueFolders {
public:
    CatalogueFolders() { FileTools::Start(); }

    std::string CacheFile(std::string_view name) const {
        return FileTools::persistentCachePath() + "/" + std::string(name);
    }

    const support::TempFolder& packed = PackedFolder();
    const support::TempFolder& persistent = PersistentFolder();
};

}  // namespace keln
