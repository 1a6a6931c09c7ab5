#pragma once

#include "platform/graphics/material.h"

namespace platform {

/// A hold on a variant of a material with other stencil settings. All who ask for the same variant share one material,
/// and so a draw call; it is destroyed when the last lets go. The owner releases it when it is disabled. Main thread
/// only.
class StencilMaterial {
public:
    struct Settings {
        StencilState stencil{};
        uint8_t colorMask = kAllColorChannels;

        bool operator==(const Settings&) const = default;
    };

    StencilMaterial() = default;
    StencilMaterial(const StencilMaterial&) = delete;
    StencilMaterial& operator=(const StencilMaterial&) = delete;

    /// Holds this variant in place of the one before. One that writes the stencil leaves out transparent pixels.
    /// A material whose shader cannot be masked comes back as it is, with a warning.
    Ref<Material> Acquire(Ref<Material> base, const Settings& settings);
    void Release();

    /// Passes on to the variants what has changed in their bases. Done in every canvas update.
    static void FollowBases();

private:
    Ref<Material> held_;
};

}  // namespace platform
