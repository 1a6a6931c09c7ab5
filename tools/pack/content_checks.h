#pragma once

#include "tools/pack/content_manifest.h"

// What keln-pack checks before it writes anything: content that cannot run is refused, not published.

namespace keln::pack {

/// Compiles every Lua page, and resolves every reference inside the bundles' `.asset` files against the entries of
/// this pack's bundles and resources: a picture's sprite by its name in the picture's settings, a template's object by
/// its name or `$id`. Throws `PackError` for the first fault, as "<file>:<line>: <what is wrong>" with the file's path
/// in the content folder.
void CheckContent(const ContentManifest& manifest);

}  // namespace keln::pack
