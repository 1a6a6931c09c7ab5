/*
 * Publishes the clocks, the device facts and the preferences to a reflection module under
 * "platform." names. RegisterDeviceTypes is the way in: it hands the module to one helper for the
 * clocks and one for the device, then adds the preferences itself. Functions are passed as
 * pointers, or wrapped in a lambda where the signature does not fit, so no value is read while
 * registering.
 */
#include "platform/register_types.h"

#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "platform/device/memory_counters.h"
#include "platform/device/preferences.h"
#include "platform/device/reachability.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

void RegisterClocks(Module& module) {
    RegisterStatic(module, "platform.Clock")
        .StaticProperty("realTime", &Clock::realTime)
        .StaticProperty("utcSeconds", &Clock::utcSeconds)
        .StaticProperty("zoneOffset", &Clock::zoneOffset);
    // timeScale has a setter beside its getter; the other clocks have a getter alone. BeginFrame
    // and TakeFixedStep are left out because they belong to the frame loop: a call from elsewhere
    // would move the clocks in mid-frame.
    RegisterStatic(module, "platform.Time")
        .StaticProperty("time", &Time::time)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("timeScale", &Time::timeScale, &Time::setTimeScale);
}

void RegisterDevice(Module& module) {
    // These lists are written by hand, so a new enumerator needs an entry here as well.
    RegisterEnum<PlatformKind>(module, "platform.PlatformKind",
                               {{"Linux", PlatformKind::Linux}, {"Android", PlatformKind::Android}});
    RegisterEnum<SleepTimeout>(module, "platform.SleepTimeout",
                               {{"SystemDefault", SleepTimeout::SystemDefault}, {"Never", SleepTimeout::Never}});
    RegisterEnum<Reachability>(module, "platform.Reachability",
                               {{"None", Reachability::None},
                                {"CarrierData", Reachability::CarrierData},
                                {"LocalNetwork", Reachability::LocalNetwork}});
    // The host's own setters, such as SetPaths and SetPlatform, are not offered; sleepTimeout
    // alone can be written. Some reads have a condition or a cost: persistentPath and uniqueId
    // throw before SetPaths, and heapUsed takes a whole SampleMemory for one figure.
    RegisterStatic(module, "platform.Device")
        .StaticProperty("packedPath", &Device::packedPath)
        .StaticProperty("dataPath", &Device::dataPath)
        .StaticProperty("persistentPath", &Device::persistentPath)
        .StaticProperty("uniqueId", &Device::uniqueId)
        .StaticProperty("model", &Device::model)
        .StaticProperty("operatingSystem", &Device::operatingSystem)
        .StaticProperty("platformKind", &Device::platformKind)
        .StaticProperty("isMobile", &Device::isMobile)
        .StaticProperty("engineVersion", &Device::engineVersion)
        .StaticProperty("applicationId", &Device::applicationId)
        .StaticProperty("applicationVersion", &Device::applicationVersion)
        .StaticProperty("reachability", &Device::reachability)
        .StaticProperty("systemMemoryMegabytes", &Device::systemMemoryMegabytes)
        .StaticProperty("openFileDescriptors", &Device::openFileDescriptors)
        .StaticProperty("heapUsed", [] { return Device::SampleMemory().heapUsed; })
        .StaticProperty("sleepTimeout", &Device::sleepTimeout, &Device::setSleepTimeout);
}

}  // namespace

void RegisterDeviceTypes(Module& module) {
    RegisterClocks(module);
    RegisterDevice(module);
    // GetString appears twice because a function pointer carries no default arguments: the lambda
    // supplies the form with a key alone, whose fallback is empty.
    RegisterStatic(module, "platform.Preferences")
        .StaticMethod("HasKey", &Preferences::HasKey)
        .StaticMethod("GetString", [](std::string_view key) { return Preferences::GetString(key); })
        .StaticMethod("GetString", &Preferences::GetString)
        .StaticMethod("SetString", &Preferences::SetString)
        .StaticMethod("DeleteKey", &Preferences::DeleteKey)
        .StaticMethod("Save", &Preferences::Save);
}

}  // namespace platform
