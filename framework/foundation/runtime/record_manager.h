#pragma once

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The application's own requests to its host. Main thread only.
namespace RecordManager {

/// Asks the application to quit; the host ends the frame loop.
void Quit();

}  // namespace RecordManager
}  // namespace keln
