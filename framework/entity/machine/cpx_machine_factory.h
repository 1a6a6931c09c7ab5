#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/entity/machine/cpx_template.h"
#include "platform/core/delegate.h"

namespace keln {

class RpxController;

/// The element registry: action, condition and state kinds by 32-bit code, each with a factory, and one payload
/// reader per code. Script code fills it at start-up, before machine assets are decoded; the four state kinds are
/// there from the first use. Main thread.
namespace CpxMachineFactory {

/// Fills `cpx` from exactly one payload block.
using CpxReader = Delegate<void(IByteReader& ba, const CpxStringPool& sp, CpxCore& cpx)>;
using NewAction = Delegate<std::shared_ptr<CpxAction>()>;
using NewCondition = Delegate<std::shared_ptr<CpxCondition>()>;
using NewState = Delegate<std::shared_ptr<CpxState>()>;

/// The authoring side's table of kind codes; nothing at run time reads it.
inline constexpr std::string_view CODE_NAME = "Assets/Res/Data/Source/Machine/machine_code_name.tson";

/// A code already held keeps its factory unless the newcomer's class declares a higher script version, which then
/// replaces factory and reader. A second reader for a code that still has one raises an `ArgumentError`.
void Register(int32_t code, NewAction ni, CpxReader reader);
void Register(int32_t code, NewCondition ni, CpxReader reader);
/// A reader only; null is ignored.
void Register(int32_t type, CpxReader reader);

/// A new element, or none when the code has no factory of that family.
std::shared_ptr<CpxAction> GetAction(int32_t code);
std::shared_ptr<CpxCondition> GetCondition(int32_t code);
std::shared_ptr<CpxState> GetState(int32_t code);

/// Reads the next payload block of `ba` into `cpx` through the code's reader; without one, logs
/// "{0} has no reader" and skips the block.
void Read(CpxCore& cpx, int32_t code, IByteReader& ba, const CpxStringPool& sp);

std::string GetName(int32_t code);

/// Hooks; they do nothing.
void StartWatch(RpxController& runtime);
void StopWatch(RpxController& runtime);

}  // namespace CpxMachineFactory

/// The script version of an element's class: what its registration declares, 0 without one.
int32_t ScriptVersionOf(const CpxCore& element);

}  // namespace keln
