#pragma once

#include <vector>

#include "platform/content/asset_entry.h"
#include "platform/scene/scene_object.h"

// The files that describe objects by their registered types and stored members; docs/formats.md has their form.
// Each function makes the objects at once and leaves their members for later, so references may form any graph.
namespace platform {

void BuildTemplate(AssetEntry& entry, Json json);
/// Gives the roots, which are in no scene yet.
std::vector<Ref<SceneObject>> BuildScene(AssetEntry& entry, Json json);
void BuildDataObject(AssetEntry& entry, Json json);

}  // namespace platform
