#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/content/bundle.h"

/// Opens bundles that may be protected containers or plain bundle files, file by file. Main thread only.
namespace keln::ProtectedBundleIO {

/// The whole container at `path`; none when there is no file there, or it does not begin with the magic. On Android a
/// path into the package's "!/assets/" asks the host application instead, and never the file system; elsewhere a path
/// into an archive ("app.zip!/assets/…") reads the archive's entry. Throws `IoError` for a file of 2 GiB or more, or
/// one that ends before its length.
std::optional<Bytes> ReadProtected(const std::string& path);

/// A plain bundle is opened from its path; a container is opened from its decrypted bytes, which are wiped once the
/// bundle has been made, or has failed. None when the bundle cannot be opened. `Unprotect`'s errors pass through.
Ref<Bundle> LoadFromFile(const std::string& path);
/// The same, in the background. The decrypted bytes are wiped as soon as the request has taken its copy.
std::shared_ptr<BundleRequest> LoadFromFileAsync(const std::string& path);

}  // namespace keln::ProtectedBundleIO
