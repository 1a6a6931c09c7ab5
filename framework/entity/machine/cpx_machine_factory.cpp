/*
 * Tables shared by the whole program map kind codes to factories for actions, conditions and
 * states, and to the readers that fill an element from its payload. The decoder first asks a Get
 * function for a new element, then passes it to Read under the same code. The state factories are
 * built in, but their readers have to be registered like the others before a file is decoded. When
 * an action or condition code is registered again, the class with the higher script version is
 * kept.
 */
#include "framework/entity/machine/cpx_machine_factory.h"

#include <fmt/format.h>

#include <typeinfo>
#include <unordered_map>

#include "framework/assets/catalogue/script_version.h"
#include "framework/entity/core/class_name.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/reflect/type.h"

namespace keln {
namespace {

struct Tables {
    std::unordered_map<int32_t, CpxMachineFactory::NewCondition> s_condition_factory;
    std::unordered_map<int32_t, CpxMachineFactory::NewAction> s_action_factory;
    std::unordered_map<int32_t, CpxMachineFactory::NewState> s_state_factory;
    // One table serves all kinds, so an action and a condition cannot both bring a reader under
    // the same code: the second one throws in AddReader.
    std::unordered_map<int32_t, CpxMachineFactory::CpxReader> s_readers;
};

template <class T>
CpxMachineFactory::NewState MakeState() {
    return CpxMachineFactory::NewState([]() -> std::shared_ptr<CpxState> { return std::make_shared<T>(); });
}

Tables& tables() {
    // Built on the first call, so registering works even while other static objects are still
    // being initialised.
    static Tables t = [] {
        Tables built;
        built.s_state_factory.emplace(MachineKey::kStateAction, MakeState<CpxState_Action>());
        built.s_state_factory.emplace(MachineKey::kStateMachine, MakeState<CpxState_Machine>());
        built.s_state_factory.emplace(MachineKey::kStateAny, MakeState<CpxState_Any>());
        built.s_state_factory.emplace(MachineKey::kStateExit, MakeState<CpxState_Exit>());
        return built;
    }();
    return t;
}

void AddReader(int32_t code, const CpxMachineFactory::CpxReader& reader) {
    // An empty reader is skipped without error; Read then logs the missing reader when the code
    // turns up.
    if (!reader) return;
    if (!tables().s_readers.try_emplace(code, reader).second) {
        throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", code));
    }
}

template <class Factory>
void RegisterKind(std::unordered_map<int32_t, Factory>& table, int32_t code, Factory ni,
                  const CpxMachineFactory::CpxReader& reader) {
    const auto found = table.find(code);
    if (found != table.end()) {
        // Versions belong to classes, so one element of each is made just to compare them. An
        // existing version 2 gives way to 3, but stays against another 2.
        const auto existing = found->second();
        const auto newcomer = ni ? ni() : nullptr;
        const int32_t had = existing ? ScriptVersionOf(*existing) : 0;
        const int32_t comes = newcomer ? ScriptVersionOf(*newcomer) : 0;
        if (had >= comes) return;
        table.erase(found);
        // The old reader has to go with its factory, or AddReader would throw on the same code.
        tables().s_readers.erase(code);
    }
    table.emplace(code, std::move(ni));
    AddReader(code, reader);
}

}  // namespace

int32_t ScriptVersionOf(const CpxCore& element) {
    const Type* type = Type::Find(typeid(element));
    // A class unknown to reflection counts as version 0 and so gives way to any positive version.
    return type ? ScriptVersion::Version(*type) : 0;
}

namespace CpxMachineFactory {

void Register(int32_t code, NewAction ni, CpxReader reader) {
    RegisterKind(tables().s_action_factory, code, std::move(ni), reader);
}

void Register(int32_t code, NewCondition ni, CpxReader reader) {
    RegisterKind(tables().s_condition_factory, code, std::move(ni), reader);
}

void Register(int32_t type, CpxReader reader) { AddReader(type, reader); }

namespace {
template <class Factory>
auto Make(const std::unordered_map<int32_t, Factory>& table, int32_t code) -> decltype(std::declval<Factory>()()) {
    const auto found = table.find(code);
    // A code registered with an empty factory is treated like an unknown one, so callers have a
    // single null case to handle.
    if (found == table.end() || !found->second) return nullptr;
    return found->second();
}
}  // namespace

std::shared_ptr<CpxAction> GetAction(int32_t code) { return Make(tables().s_action_factory, code); }
std::shared_ptr<CpxCondition> GetCondition(int32_t code) { return Make(tables().s_condition_factory, code); }
std::shared_ptr<CpxState> GetState(int32_t code) { return Make(tables().s_state_factory, code); }

void Read(CpxCore& cpx, int32_t code, IByteReader& ba, const CpxStringPool& sp) {
    const auto& readers = tables().s_readers;
    const auto found = readers.find(code);
    // The payload is taken before the reader is looked up. Without a reader the element keeps its
    // initial values and the caller goes on with the section after the payload.
    const std::shared_ptr<IByteReader> block = ba.ReadChild();
    if (found == readers.end()) {
        GlobalLogger::Error(fmt::format("{0} has no reader", ClassName(typeid(cpx))));
        return;
    }
    found->second(*block, sp, cpx);
}

std::string GetName(int32_t code) { return std::to_string(code); }

void StartWatch(RpxController&) {}
void StopWatch(RpxController&) {}

}  // namespace CpxMachineFactory
}  // namespace keln
