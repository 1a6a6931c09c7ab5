#include "shell/startup/a_clicker.h"

namespace shell {

void AClicker::OnPointerClick(platform::PointerEvent&) { onClick.Invoke(name()); }

}  // namespace shell
