#pragma once

#include "framework/entity/machine/builtin_actions.h"
#include "framework/entity/machine/builtin_conditions.h"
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

/// The game's codes of the built-in kinds.
namespace kind {
inline constexpr int32_t kSequence = 10, kSelector = 11, kParallel = 12, kParallelSelector = 13, kRandomSequence = 14,
                         kDebugScope = 15, kNothing = 16, kDelay = 17, kLua = 18, kRewindParameter = 19,
                         kSetInited = 20, kSetParameter = 21, kSubControl = 22, kRandomElement = 23, kRepeat = 24,
                         kUntilFailure = 25, kUntilSuccess = 26, kBlockOnParameter = 27;
inline constexpr int32_t kAnd = 40, kOr = 41, kAny = 42, kIsCpxInited = 43, kLuaCondition = 44,
                         kParameterCondition = 45;
}  // namespace kind

// Payloads after the action base: BlockOnParameter int64 paramId, float targetValue, int32 compare; composites
// int32 maxLoops, int32 returnMode, then Selector and ParallelSelector bool stopOnfail, RandomSequence int32 min,
// int32 max, bool shuffle, int32 randomMode; Delay float; Lua text; SetInited bool; SetParameter int64 paramId, float
// targetValue; SubControl text; RandomElement float possible, int32 mode, int32 postEnd; Repeat int32 maxLoops.
// After the condition base: And, Or, IsCpxInited bool compare; Lua text; Parameter int64 paramId, float threshold,
// int32 compare.

template <class T, class Fill>
void RegisterAction(int32_t code, Fill fill) {
    using namespace keln;
    CpxMachineFactory::Register(
        code, CpxMachineFactory::NewAction([]() -> std::shared_ptr<CpxAction> { return std::make_shared<T>(); }),
        CpxMachineFactory::CpxReader([fill](IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx) {
            auto& action = dynamic_cast<T&>(cpx);
            ReadActionBase(ba, action);
            fill(ba, sp, action);
        }));
}

template <class T, class Fill>
void RegisterCondition(int32_t code, Fill fill) {
    using namespace keln;
    CpxMachineFactory::Register(
        code, CpxMachineFactory::NewCondition([]() -> std::shared_ptr<CpxCondition> { return std::make_shared<T>(); }),
        CpxMachineFactory::CpxReader([fill](IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx) {
            auto& condition = dynamic_cast<T&>(cpx);
            ReadConditionBase(ba, sp, condition);
            fill(ba, sp, condition);
        }));
}

/// The structure readers and every built-in kind. Once per process.
inline void RegisterBuiltinKinds() {
    using namespace keln;
    static const bool once = [] {
        RegisterStructureReaders();
        using R = IByteReader;
        using P = CpxStringPool;
        const auto composite = [](R& ba, CpxAct_Composite& c) {
            c.maxLoops = ba.ReadInt();
            c.returnMode = static_cast<CompositionReturnMode>(ba.ReadInt());
        };
        RegisterAction<CpxAct_Sequence>(kind::kSequence,
                                        [=](R& ba, const P&, CpxAct_Sequence& a) { composite(ba, a); });
        RegisterAction<CpxAct_Selector>(kind::kSelector, [=](R& ba, const P&, CpxAct_Selector& a) {
            composite(ba, a);
            a.stopOnfail = ba.ReadBool();
        });
        RegisterAction<CpxAct_Parallel>(kind::kParallel,
                                        [=](R& ba, const P&, CpxAct_Parallel& a) { composite(ba, a); });
        RegisterAction<CpxAct_ParallelSelector>(kind::kParallelSelector,
                                                [=](R& ba, const P&, CpxAct_ParallelSelector& a) {
                                                    composite(ba, a);
                                                    a.stopOnfail = ba.ReadBool();
                                                });
        RegisterAction<CpxAct_RandomSequence>(kind::kRandomSequence, [=](R& ba, const P&, CpxAct_RandomSequence& a) {
            composite(ba, a);
            a.min = ba.ReadInt();
            a.max = ba.ReadInt();
            a.shuffle = ba.ReadBool();
            a.randomMode = static_cast<CpxRandomMode>(ba.ReadInt());
        });
        RegisterAction<CpxAct_DebugScope>(kind::kDebugScope, [](R&, const P&, CpxAct_DebugScope&) {});
        RegisterAction<CpxAct_Nothing>(kind::kNothing, [](R&, const P&, CpxAct_Nothing&) {});
        RegisterAction<CpxAct_Delay>(kind::kDelay, [](R& ba, const P&, CpxAct_Delay& a) { a.delay = ba.ReadFloat(); });
        RegisterAction<CpxAct_Lua>(kind::kLua, [](R& ba, const P& sp, CpxAct_Lua& a) { a.lua = PoolText(ba, sp); });
        RegisterAction<CpxAct_RewindParameter>(kind::kRewindParameter, [](R&, const P&, CpxAct_RewindParameter&) {});
        RegisterAction<CpxAct_SetInited>(kind::kSetInited,
                                         [](R& ba, const P&, CpxAct_SetInited& a) { a.value = ba.ReadBool(); });
        RegisterAction<CpxAct_SetParameter>(kind::kSetParameter, [](R& ba, const P&, CpxAct_SetParameter& a) {
            a.paramId = ba.ReadLong();
            a.targetValue = ba.ReadFloat();
        });
        RegisterAction<CpxAct_SubControl>(kind::kSubControl,
                                          [](R& ba, const P& sp, CpxAct_SubControl& a) { a.file = PoolText(ba, sp); });
        RegisterAction<CpxAct_RandomElement>(kind::kRandomElement, [](R& ba, const P&, CpxAct_RandomElement& a) {
            a.possible = ba.ReadFloat();
            a.mode = ba.ReadInt();
            a.postEnd = ba.ReadInt();
        });
        RegisterAction<CpxAct_Repeat>(kind::kRepeat,
                                      [](R& ba, const P&, CpxAct_Repeat& a) { a.maxLoops = ba.ReadInt(); });
        RegisterAction<CpxAct_UntilFailure>(kind::kUntilFailure, [](R&, const P&, CpxAct_UntilFailure&) {});
        RegisterAction<CpxAct_UntilSuccess>(kind::kUntilSuccess, [](R&, const P&, CpxAct_UntilSuccess&) {});
        RegisterAction<CpxAct_BlockOnParameter>(kind::kBlockOnParameter,
                                                [](R& ba, const P&, CpxAct_BlockOnParameter& a) {
                                                    a.paramId = ba.ReadLong();
                                                    a.targetValue = ba.ReadFloat();
                                                    a.compare = static_cast<ValueCompareType>(ba.ReadInt());
                                                });
        RegisterCondition<CpxCondition_And>(kind::kAnd,
                                            [](R& ba, const P&, CpxCondition_And& c) { c.compare = ba.ReadBool(); });
        RegisterCondition<CpxCondition_Or>(kind::kOr,
                                           [](R& ba, const P&, CpxCondition_Or& c) { c.compare = ba.ReadBool(); });
        RegisterCondition<CpxCondition_Any>(kind::kAny, [](R&, const P&, CpxCondition_Any&) {});
        RegisterCondition<CpxCondition_IsCpxInited>(
            kind::kIsCpxInited, [](R& ba, const P&, CpxCondition_IsCpxInited& c) { c.compare = ba.ReadBool(); });
        RegisterCondition<CpxCondition_Lua>(kind::kLuaCondition,
                                            [](R& ba, const P& sp, CpxCondition_Lua& c) { c.lua = PoolText(ba, sp); });
        RegisterCondition<CpxCondition_Parameter>(kind::kParameterCondition,
                                                  [](R& ba, const P&, CpxCondition_Parameter& c) {
                                                      c.paramId = ba.ReadLong();
                                                      c.threshold = ba.ReadFloat();
                                                      c.compare = static_cast<ValueCompareType>(ba.ReadInt());
                                                  });
        return true;
    }();
    (void)once;
}

}  // namespace support::machine
