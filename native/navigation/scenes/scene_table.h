#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>

#include "native/tarnvek.h"

/// The process-wide table of scene handles, and the engine's logger. Any thread; the lock covers the table alone and
/// is never held while a scene is read or queried.
namespace tarnvek::Nav {

/// A nav mesh or a tile grid. Its parts point at each other, so it is never copied.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    virtual cpp_rect Bounds() const = 0;
};

void SetLogger(CppLogCallback logger, int32_t logLevel);

/// Logs an error.
void Log(const std::string& text);

intptr_t Add(std::shared_ptr<Scene> scene);

/// The scene if it is of this kind, else null. Holding it keeps it alive past its removal.
std::shared_ptr<Scene> Get(intptr_t handle, const std::type_info& kind);

template <typename Kind>
std::shared_ptr<Kind> Get(intptr_t handle) {
    return std::static_pointer_cast<Kind>(Get(handle, typeid(Kind)));
}

/// 0 after removing a scene of this kind, else `error`.
int32_t Remove(intptr_t handle, const std::type_info& kind, int32_t error);

/// Reads a scene file and registers the scene. A failure is logged after `logPrefix` and answered with 0.
template <typename Kind>
intptr_t Load(const uint8_t* data, int32_t size, cpp_rect* bounds, const char* logPrefix) {
    if (!data || size <= 9) return 0;
    try {
        const std::shared_ptr<Kind> scene = Kind::Read(std::span(data, size));
        const intptr_t handle = Add(scene);
        if (bounds) *bounds = scene->Bounds();
        return handle;
    } catch (const std::exception& failure) {
        Log(std::string(logPrefix) + failure.what());
        return 0;
    }
}

}  // namespace tarnvek::Nav
