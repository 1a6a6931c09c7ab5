/*
 * Passes the application's quit request straight on to the engine.
 */
#include "framework/foundation/runtime/record_manager.h"

#include "platform/scene/engine.h"

namespace keln::RecordManager {

void Quit() { Engine::RequestQuit(); }

}  // namespace keln::RecordManager
