#pragma once

namespace platform {

/// Teaches bundles to load pictures, meshes, shaders and materials, as docs/formats.md describes them.
void RegisterGraphicsAssetKinds();

}  // namespace platform
