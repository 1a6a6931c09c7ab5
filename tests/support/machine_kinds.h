#pragma once

#include "framework/entity/machine/cpx_machine_factory.h"

// The game's readers for the payload layouts that machine_file_writer.h writes. Kind codes and payloads belong to
// game code; the tests and the sample register these.

namespace support::machine {

inline const std::string& PoolText(keln::IByteReader& ba, const keln::CpxStringPool& sp) {
    static const std::string empty;
    const int32_t index = ba.ReadInt();
    if (index < 0 || static_cast<size_t>(index) >= sp.size()) return empty;
    return sp[static_cast<size_t>(index)];
}

inline void ReadActionBase(keln::IByteReader& ba, keln::CpxAction& action) { action.priority = ba.ReadInt(); }

inline void ReadConditionBase(keln::IByteReader& ba, const keln::CpxStringPool& sp, keln::CpxCondition& condition) {
    condition.useReplace = ba.ReadBool();
    condition.replaceLua = PoolText(ba, sp);
}

/// Readers of parameters, transitions and the four state kinds. Once per process.
inline void RegisterStructureReaders() {
    using namespace keln;
    using namespace keln::MachineKey;
    static const bool once = [] {
        CpxMachineFactory::Register(
            kParameter, CpxMachineFactory::CpxReader([](IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx) {
                auto& parameter = dynamic_cast<CpxParameter&>(cpx);
                parameter.name = PoolText(ba, sp);
                parameter.type = static_cast<CpxParameterType>(ba.ReadInt());
                parameter.defaultValue = ba.ReadFloat();
            }));
        CpxMachineFactory::Register(
            kTransition, CpxMachineFactory::CpxReader([](IByteReader& ba, const CpxStringPool&, CpxCore& cpx) {
                auto& transition = dynamic_cast<CpxTransition&>(cpx);
                transition.selectMode = static_cast<CpxTransition::SelectMode>(ba.ReadInt());
                transition.useDefaultParameter = ba.ReadBool();
                transition.canTransferToSelf = ba.ReadBool();
                transition.onewayLock = ba.ReadBool();
                transition.checkMode = ba.ReadInt();
                transition.priority = ba.ReadInt();
                transition.force = ba.ReadBool();
            }));
        const CpxMachineFactory::CpxReader state([](IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx) {
            auto& s = dynamic_cast<CpxState&>(cpx);
            s.stateName = PoolText(ba, sp);
            s.isDefault = ba.ReadBool();
            s.isEnter = ba.ReadBool();
            s.priority = ba.ReadInt();
            if (auto* action = dynamic_cast<CpxState_Action*>(&s)) {
                action->useStatePriority = ba.ReadBool();
                action->loops = ba.ReadInt();
            }
        });
        for (const int32_t code : {kStateAction, kStateMachine, kStateAny, kStateExit}) {
            CpxMachineFactory::Register(code, state);
        }
        return true;
    }();
    (void)once;
}

}  // namespace support::machine
