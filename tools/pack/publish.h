#pragma once

#include <filesystem>

#include "tools/pack/pack_plan.h"

namespace keln::pack {

/// Writes the application package: a ZIP archive whose "assets/" folder is the client's packed files, with the
/// catalogue, its version file, every file of the catalogue under its own path, the resources bundle and
/// "application.json", which names the first scene. The file appears whole or not at all.
void WritePackage(const PackPlan& plan, const std::filesystem::path& file, const Progress& progress);

/// Publishes the plan's version on the resource site whose root is `site`: every file as "android/res/" + path + "." +
/// hash, the catalogue as "android/res/<major>_<minor>_<point>/bundle.ver", and last "android/res/version.ver", which
/// makes it the current version. A file whose content the site's current version already holds keeps that version's
/// record and is not written again. The current version itself may be packed again only with the same content, which
/// then changes nothing. On a failure every file that this call added is removed.
void PublishSite(const PackPlan& plan, const std::filesystem::path& site, const Progress& progress);

}  // namespace keln::pack
