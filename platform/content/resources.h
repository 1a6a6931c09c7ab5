#pragma once

#include <string_view>

#include "platform/content/bundle.h"

namespace platform {

/// The assets that come with the application: one bundle in `Device::packedPath()`, opened on first use.
/// Main thread only.
namespace Resources {

inline constexpr std::string_view kFileName = "resources.bundle";

/// As `Bundle::Load`, but that the path may leave out its extension: "Login/frame" finds the "Login/frame.png" that
/// gives that type. None, and nothing logged, when there is no such resource or no such bundle.
Ref<Object> Load(std::string_view address, const Type& type);
template <class T>
Ref<T> Load(std::string_view address) {
    return Load(address, TypeOf<T>()).template As<T>();
}

/// As `Bundle::LoadScene`, by the whole path. Also throws when the bundle is missing or damaged.
Ref<Scene> LoadScene(std::string_view path, LoadMode mode = LoadMode::Single);

}  // namespace Resources
}  // namespace platform
