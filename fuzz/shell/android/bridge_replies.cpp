// Text that the Android host delivers to the bridge object: a reply to one of the framework's forms, routed by its
// "guid" and "method", or the start reply of "requestStart", whose object-storage settings are read. The first byte
// picks which.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/startup/aot_tasks.h"
#include "fuzz/framework/framework_start.h"
#include "platform/scene/scene_object.h"
#include "shell/register_types.h"
#include "shell/startup/native_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::Ref<shell::NativeBridge> bridge = [] {
        fuzz::StartFramework();
        keln::RegisterShellTypes();
        const platform::Ref<platform::SceneObject> object = platform::SceneObject::Create("NativeBridge");
        return object->AddComponent<shell::NativeBridge>();
    }();
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    return fuzz::Feed([&] {
        if (data[0] % 2 == 0) {
            bridge->Call(text);
            return;
        }
        keln::NativeForm_Prelogin form;
        form.OnReply(platform::Json::TryParse(text));
        (void)form.response["configURL"].AsText();
    });
}
