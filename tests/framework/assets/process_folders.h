#pragma once

#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln {

/// The test process's packed folder (also its data path) and its persistent folder, which the client's paths name for
/// the whole process, with the helpers of a test folder. The process empties them before each test; a test never
/// removes them, so these live as long as the process.
inline const support::TempFolder& PackedFolder() {
    static const auto& folder = *new support::TempFolder(support::TestProcess::packedFolder());
    return folder;
}

inline const support::TempFolder& PersistentFolder() {
    static const auto& folder = *new support::TempFolder(support::TestProcess::persistentFolder());
    return folder;
}

}  // namespace keln
