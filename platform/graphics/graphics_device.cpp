/*
 * Keeps a plain pointer to the current device; installing one, but not null, also makes drawing
 * join the frame.
 */
#include "platform/graphics/graphics_device.h"

#include "platform/graphics/drawing.h"

namespace platform {
namespace {

constinit GraphicsDevice* installed = nullptr;

}  // namespace

GraphicsDevice* GraphicsDevice::Installed() { return installed; }

void GraphicsDevice::Install(GraphicsDevice* device) {
    installed = device;
    if (device) Drawing::JoinFrame();
}

}  // namespace platform
