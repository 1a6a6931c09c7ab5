#pragma once

#include "framework/ui/input/clickables.h"

namespace shell {

/// The step gate's button. Main thread only.
class AClicker final : public keln::PClickable_Dll {};

}  // namespace shell
