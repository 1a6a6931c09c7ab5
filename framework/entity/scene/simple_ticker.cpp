/*
 * Hands the current system time to the component's ticker heap in each late update.
 */
#include "framework/entity/scene/simple_ticker.h"

#include "framework/foundation/runtime/system_time.h"

namespace keln {

void SimpleTicker_Dll::OnLateUpdate() { _heap.Execute(SystemTime::GetTime()); }

}  // namespace keln
