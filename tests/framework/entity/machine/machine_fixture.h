#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/entity/complex/complex_entity.h"
#include "framework/entity/machine/cpx_decoder.h"
#include "tests/framework/entity/logged.h"
#include "tests/framework/entity/machine/probe_kinds.h"
#include "tests/support/machine_file_writer.h"

namespace keln::testing {

namespace m = support::machine;

/// The smallest game entity.
class Walker : public ComplexEntity {
public:
    void Initialize() override {}
};

/// Decodes a controller written by the shared writer, with the probe kinds registered.
inline std::shared_ptr<CpxController> Decode(const m::Controller& controller) {
    RegisterProbes();
    return CpxDecoder::DecodeSingle(m::Writer().Single(controller));
}

/// A probe action that keeps running until told otherwise.
inline m::Action Probe(int64_t uuid, int32_t priority = 0) { return m::MakeAction(kProbeAction, uuid, {}, priority); }

inline m::Condition When(int64_t uuid) { return m::MakeCondition(kProbeCondition, uuid); }

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        Probes::get() = Probes{};
        entity = std::make_shared<Walker>();
    }

    /// Runs `controller` on the entity and records its layer-0 changes as "left>entered".
    void Run(const m::Controller& controller) {
        source = Decode(controller);
        entity->runtimeController()->ChangeSource(source);
        Listen();
    }
    void Listen(int32_t layer = 0) {
        entity->AddListener(layer, StateChangeListener([this](std::string left, std::string entered) {
                                changes.push_back(left + ">" + entered);
                            }));
    }
    std::string Current(int32_t layer = 0) const {
        RpxState* state = entity->runtimeController()->GetRunningStateAt(layer);
        return state ? state->stateName() : "<none>";
    }

    std::shared_ptr<Walker> entity;
    std::shared_ptr<CpxController> source;
    std::vector<std::string> changes;
};

}  // namespace keln::testing
