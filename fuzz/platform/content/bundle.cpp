// Bundles and what they hold. The first byte picks the road:
//   0  the bytes as a whole bundle file, every entry of which is then loaded as the object its kind gives;
//   1  the bytes as a template, loaded, copied by `Instantiate` and destroyed;
//   2  the bytes as a scene, loaded and unloaded;
//   3  the bytes as a data object.
// Checksums cannot be forged here, so roads 1 to 3 put what the fuzzer made into a sound bundle, as the packer would,
// beside a second template that refers into the first.

#include "platform/content/bundle.h"

#include "platform/core/error.h"
#include "platform/device/clock.h"
#include "platform/register_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace platform;

constexpr std::string_view kOther = R"({"name": "Other", "components": [{"$type": "platform.Transform"}],
    "children": [{"name": "Inner", "$id": "inner"}]})";

Ref<Bundle> Written(std::string_view path, ByteSpan content) {
    BundleWriter writer("fuzzed");
    writer.Add(std::string(path), content);
    writer.Add("other.prefab", kOther);
    return Bundle::OpenMemory(writer.ToBytes());
}

void LoadEvery(Bundle& bundle) {
    for (const auto& [path, bytes] : bundle.file()->entries()) {
        (void)bytes;
        if (path.ends_with(".scene")) {
            if (const Ref<Scene> scene = bundle.LoadScene(path, LoadMode::Additive)) DestroyImmediate(scene);
        } else if (const Ref<SceneObject> root = bundle.Load<SceneObject>(path)) {
            if (const Ref<SceneObject> copy = Instantiate(root)) DestroyImmediate(copy);
        } else {
            bundle.Load(path, TypeOf<Object>());
        }
    }
}

void Run(uint8_t road, ByteSpan rest) {
    Ref<Bundle> bundle;
    switch (road % 4) {
        case 0:
            bundle = Bundle::OpenMemory(rest);
            break;
        case 1:
            bundle = Written("fuzzed.prefab", rest);
            break;
        case 2:
            bundle = Written("fuzzed.scene", rest);
            break;
        default:
            bundle = Written("fuzzed.asset", rest);
            break;
    }
    if (!bundle) return;
    try {
        LoadEvery(*bundle);
    } catch (const Error&) {
    }
    bundle->Unload();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterTypes();
    Clock::Drive(1'700'000'000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        Run(data[0], ByteSpan(data + 1, size - 1));
    } catch (const Error&) {
        // A bundle that does not open or an entry that does not load is reported, which is the behaviour wanted.
    }
    // Memory of destroyed objects is reclaimed between frames.
    Clock::Advance(1.0 / 64);
    Engine::RunFrame();
    return 0;
}
