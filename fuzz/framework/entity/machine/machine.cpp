// Machine assets: a group of controller templates, as the download cache hands it over once inflated. The payloads
// of the kinds are read by the readers that the sample and the tests register for the built-in kinds. Every
// controller that decodes is then run on an entity for a few ticks, which follows each link the file made: states,
// transitions, parameters and nested machines.

#include "framework/entity/complex/complex_entity.h"
#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/machine/cpx_decoder.h"
#include "fuzz/framework/framework_start.h"
#include "platform/core/error.h"
#include "tests/support/machine_kinds.h"

namespace {

using namespace keln;

class Walker final : public ComplexEntity {
public:
    void Initialize() override {}
};

/// Controllers run from one input at most, so that a long group stays quick.
constexpr int kControllersPerInput = 8;

void Run(ByteSpan input) {
    const Bytes bytes(input.begin(), input.end());
    auto asset = std::make_shared<Asset_Machine>();
    asset->file = "Assets/Res/Data/Output/Machine/fuzzed.bytes";
    std::map<std::string, std::shared_ptr<CpxController>> decoded;
    try {
        asset->ParseBytes(bytes);
        decoded = CpxDecoder::DecodeGroup(bytes);
    } catch (const Error&) {
        // A damaged group is refused with an error, which is the behaviour wanted.
        return;
    }
    int run = 0;
    for (const auto& [id, controller] : decoded) {
        if (++run > kControllersPerInput) break;
        auto entity = std::make_shared<Walker>();
        try {
            entity->runtimeController()->ChangeSource(controller);
            for (int tick = 1; tick <= 3; ++tick) entity->Tick(tick);
        } catch (const Error&) {
        }
        entity->Dispose();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartFramework();
    support::machine::RegisterBuiltinKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::Feed([&] { Run(ByteSpan(data, size)); });
}
