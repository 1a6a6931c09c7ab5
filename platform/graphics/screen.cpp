/*
 * Keeps one size and an optional safe area in a single function-local state; while no area is set,
 * the safe area is worked out from the current size on each call.
 */
#include "platform/graphics/screen.h"

#include <algorithm>
#include <optional>

namespace platform::Screen {
namespace {

struct State {
    int32_t width = 1280;
    int32_t height = 720;
    std::optional<Rect> safeArea;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

int32_t width() { return GetState().width; }

int32_t height() { return GetState().height; }

Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }

void SetSize(int32_t newWidth, int32_t newHeight) {
    const State resized{std::max(newWidth, 1), std::max(newHeight, 1), std::nullopt};
    // Setting the same size again keeps the safe area; a changed size replaces the whole state and
    // so drops it.
    if (resized.width != width() || resized.height != height()) GetState() = resized;
}

Rect safeArea() { return GetState().safeArea.value_or(Rect(Vector2::kZero, size())); }

void SetSafeArea(Rect area) { GetState().safeArea = area; }

}  // namespace platform::Screen
