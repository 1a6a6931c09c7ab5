#include "framework/runtime/tween/tween_lite.h"

namespace keln {

// The pools of these types live here, one for the process, whichever module obtains a tween.
template class TweenLite<float>;
template class TweenLite<Vector2>;
template class TweenLite<Vector3>;
template class TweenLite<Color>;

}  // namespace keln
