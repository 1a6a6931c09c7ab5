#pragma once

#include "platform/core/event.h"
#include "platform/graphics/camera.h"

/// The drawing step of the frame: each enabled camera in order of depth, then the overlay. It runs with or without a
/// device. Main thread only.
namespace platform::Drawing {

/// Listeners add what that camera shows, beside the renderers. They must change nothing that is drawn.
Event<Camera&, DrawList&>& CameraPass();
/// Listeners add what lies over every camera's picture, in screen pixels and with no depth.
Event<DrawList&>& OverlayPass();

struct Statistics {
    int32_t drawCalls = 0;
    int32_t triangles = 0;
    /// Those that had to be copied into a batch because something in it had changed.
    int32_t mergedVertices = 0;
};
Statistics lastFrame();

/// Makes drawing a step of every frame. A camera, a device or a use of either event sees to that.
void JoinFrame();

}  // namespace platform::Drawing
