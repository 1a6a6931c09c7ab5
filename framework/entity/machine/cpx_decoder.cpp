/*
 * Decoding reads a string pool first, then controller records that refer to their strings by index
 * into it. Each controller is read top down, from parameters through machines and states to
 * actions, transitions and conditions, with payloads handed to the readers registered in
 * CpxMachineFactory. A thread-local scope carries the controller, the current action tree and the
 * nesting depth between the recursive readers, so a state can be read only while ReadController is
 * running. Transitions name their end states by uuid, and a last pass turns those into pointers
 * once all states exist.
 */
#include "framework/entity/machine/cpx_decoder.h"

#include <fmt/format.h>

#include <exception>
#include <unordered_map>

#include "framework/entity/core/class_name.h"
#include "framework/entity/machine/cpx_machine_factory.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/containers/recycle_list.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/core/scope_exit.h"

namespace keln {
namespace {

/// What the reading of one controller shares between its records.
struct DecodeScope {
    CpxController* controller = nullptr;
    /// The action tree being read: its size so far and its state.
    int32_t treeSize = 0;
    // Used only to name the state when an unknown child action is logged; null while no action
    // tree is being read.
    const CpxState* state = nullptr;
    // Machines, actions and conditions share this one counter, so their nesting adds up: a root
    // action in a top-level machine's state is already at depth 2.
    int32_t depth = 0;
};

// Null outside a decode. It points at a local of ReadController, which puts the previous value
// back on leaving.
thread_local DecodeScope* t_scope = nullptr;

DecodeScope& Scope() {
    if (!t_scope) throw InvalidOperationError("machine records are read only inside a decode");
    return *t_scope;
}

/// Bounds the nesting of records read from a file.
class Nest {
public:
    Nest() {
        // A constructor that throws gets no destructor call, so the increment is undone here by
        // hand. With a limit of 64, the 64th nested record passes and the 65th throws.
        if (++Scope().depth > CpxDecoder::kMaxDepth) {
            --Scope().depth;
            throw FormatError(fmt::format("records nested deeper than {0}", CpxDecoder::kMaxDepth));
        }
    }
    // Goes to the pointer directly because Scope() can throw and a destructor must not. The
    // pointer is set here, since the constructor has already passed through Scope().
    ~Nest() { --t_scope->depth; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
};

/// A count read from a file, for items of at least `minimum` bytes each.
int32_t ReadCount(IByteReader& reader, int32_t minimum) {
    const int32_t count = reader.ReadInt();
    // Callers size their lists from this count, so it is checked before anything is allocated. The
    // product is taken in 64 bits and cannot overflow: 10 items of 4 bytes need 40, and with 39
    // left the count is refused.
    if (count < 0 || int64_t{count} * minimum > reader.byteAvailable()) {
        throw FormatError(fmt::format("count {0} does not fit {1} bytes", count, reader.byteAvailable()));
    }
    return count;
}

// The reference points into the pool, so the caller must copy it before the pool changes or goes
// away. An index equal to the pool's size already throws.
const std::string& PoolString(IByteReader& reader, const CpxStringPool& pool) {
    const int32_t index = reader.ReadInt();
    if (index < 0 || static_cast<size_t>(index) >= pool.size()) {
        throw OutOfRangeError(fmt::format("string {0} outside a pool of {1}", index, pool.size()));
    }
    return pool[static_cast<size_t>(index)];
}

template <class T>
void Own(T& element, const std::string& file) {
    element.srcFile = file;
    element.owner = Scope().controller;
}

// Lists are sized to the file's count up front, and a kind that could not be made leaves its slot
// null. Removing those slots keeps the order of the rest, but positions may differ from those in
// the file.
template <class T>
void DropEmpty(std::vector<std::shared_ptr<T>>& list) {
    std::erase(list, nullptr);
}

void ReadMachine(CpxMachine& machine, IByteReader& reader, const CpxStringPool& pool, const std::string& file);

// Declared ahead because an action and its children are read by mutual recursion.
std::shared_ptr<CpxAction> ReadActionRecord(int32_t code, IByteReader& record, const CpxStringPool& pool,
                                            const std::string& file, int32_t depth);

void ReadActionChildren(CpxAction& action, IByteReader& record, const CpxStringPool& pool, const std::string& file,
                        int32_t depth) {
    action.children.clear();
    // A record that ends after its payload simply has no children; that is not an error.
    if (record.byteAvailable() <= 0) return;
    const int32_t count = ReadCount(record, 4);
    if (count == 0) return;
    action.children.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The child is taken as a reader of its own before its kind is known, so an unknown kind
        // can be skipped without losing the place of the next one.
        const auto child = record.ReadChild();
        const int32_t code = child->ReadInt();
        // The action made here only probes whether the code is known. ReadActionRecord makes its
        // own and uses it unchecked, so callers have to test first.
        if (!CpxMachineFactory::GetAction(code)) {
            GlobalLogger::Error(fmt::format("{0}. [{1}] action [{2}] lost {3}", action.srcFile,
                                            Scope().state ? Scope().state->stateName : "", Scope().treeSize, code));
            continue;
        }
        action.children[static_cast<size_t>(i)] = ReadActionRecord(code, *child, pool, file, depth + 1);
    }
    DropEmpty(action.children);
}

std::shared_ptr<CpxAction> ReadActionRecord(int32_t code, IByteReader& record, const CpxStringPool& pool,
                                            const std::string& file, int32_t depth) {
    const Nest nest;
    std::shared_ptr<CpxAction> action = CpxMachineFactory::GetAction(code);
    Own(*action, file);
    action->indent = depth;
    action->uuid = record.ReadLong();
    // Ids are handed out before the children are read, giving pre-order numbers: a root whose
    // first child has one child and whose second has none yields 0, 1, 2 and 3. The counter runs
    // on across the root actions of one state, so ids are unique within that state.
    action->hierarchyId = Scope().treeSize++;
    CpxMachineFactory::Read(*action, code, record, pool);
    ReadActionChildren(*action, record, pool, file, depth);
    // Called last, so that an override finds the payload and the children in place.
    action->OnRead();
    return action;
}

// Returns null for an unknown kind, after logging it, and the caller drops the empty slot.
// `parent` is null for conditions that sit directly on a transition.
std::shared_ptr<CpxCondition> ReadConditionRecord(int32_t code, IByteReader& record, const CpxStringPool& pool,
                                                  const std::string& file, CpxTransition* transition,
                                                  CpxCondition* parent) {
    const Nest nest;
    std::shared_ptr<CpxCondition> condition = CpxMachineFactory::GetCondition(code);
    if (!condition) {
        GlobalLogger::Error(parent ? fmt::format("condition lost {0}", code)
                                   : fmt::format("No condition found at {0}", code));
        return nullptr;
    }
    Own(*condition, file);
    // Set before the payload is read and OnRead is called, because CpxCondition_Parameter marks
    // its parameter on the transition from there.
    condition->transiton = transition;
    condition->parent = parent;
    condition->uuid = record.ReadLong();
    CpxMachineFactory::Read(*condition, code, record, pool);
    // Without bytes left `children` stays unset, while a count of 0 sets an empty list. The two
    // differ in meaning: before `compare` is applied, an And group gives false for the first and
    // true for the second.
    if (record.byteAvailable() > 0) {
        const int32_t count = ReadCount(record, 4);
        CpxCondition::List children =
            count == 0 ? CpxCondition::NoChildren() : CpxCondition::List(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const auto child = record.ReadChild();
            const int32_t childCode = child->ReadInt();
            children[static_cast<size_t>(i)] =
                ReadConditionRecord(childCode, *child, pool, condition->srcFile, transition, condition.get());
        }
        DropEmpty(children);
        condition->children = std::move(children);
    }
    condition->OnRead();
    return condition;
}

void ReadTransition(CpxTransition& transition, IByteReader& record, const CpxStringPool& pool,
                    const std::string& file) {
    Own(transition, file);
    transition.uuid = record.ReadLong();
    // Only the uuids of the two ends are known here, as the states they name may not have been
    // read yet; PairTransitions looks them up later.
    transition.pairSourceId = record.ReadLong();
    transition.pairDestinyId = record.ReadLong();
    CpxMachineFactory::Read(transition, MachineKey::kTransition, record, pool);
    // Unlike the children of an action or a condition, this count has to be present even when it
    // is 0.
    const int32_t count = ReadCount(record, 4);
    transition.conditions.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto child = record.ReadChild();
        const int32_t code = child->ReadInt();
        transition.conditions[static_cast<size_t>(i)] =
            ReadConditionRecord(code, *child, pool, file, &transition, nullptr);
    }
    DropEmpty(transition.conditions);
}

// Has to come first in each ReadByte, since the uuid stands before the payload in the record.
void ReadStateHead(CpxState& state, IByteReader& reader, const std::string& file, int32_t kind) {
    Own(state, file);
    state.uuid = reader.ReadLong();
    (void)kind;
}

// Recurses through CpxState_Machine::ReadByte when a state holds a machine of its own, and the
// guard bounds that recursion.
void ReadMachine(CpxMachine& machine, IByteReader& reader, const CpxStringPool& pool, const std::string& file) {
    const Nest nest;
    Own(machine, file);
    machine.uuid = reader.ReadLong();
    machine.name = PoolString(reader, pool);
    const int32_t count = ReadCount(reader, 4);
    machine.states.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto record = reader.ReadChild();
        const int32_t code = record->ReadInt();
        std::shared_ptr<CpxState> state = CpxMachineFactory::GetState(code);
        if (!state) {
            GlobalLogger::Error(fmt::format("Machine state {0} not register!", code));
            // An unknown state fails the whole controller, whereas unknown actions and conditions
            // are logged and left out.
            throw FormatError(fmt::format("Machine state {0} not register!", code));
        }
        state->ReadByte(*record, pool, file);
        // The machine's shortcuts are plain pointers to states that `states` keeps alive. If
        // several states carry the same flag, the last one read wins.
        if (state->isDefault) machine.defaultState = state.get();
        if (state->isEnter) machine.enterState = state.get();
        if (auto* any = dynamic_cast<CpxState_Any*>(state.get())) machine.anyState = any;
        if (auto* exit = dynamic_cast<CpxState_Exit*>(state.get())) machine.exitState = exit;
        machine.states[static_cast<size_t>(i)] = std::move(state);
    }
    // A machine with no state marked as enter starts from its default state; both stay as they
    // were if neither mark was read.
    if (!machine.enterState) machine.enterState = machine.defaultState;
}

/// Every state of the controller by uuid, the first of a repeated uuid kept, in insertion order.
struct PairTable {
    std::unordered_map<int64_t, CpxState*> byId;
    std::vector<CpxState*> order;

    // Goes into a sub-machine right after the state that holds it, so one table spans the whole
    // controller and a transition may link states of different machines.
    void Collect(const CpxMachine& machine) {
        for (const auto& state : machine.states) {
            // A repeated uuid leaves the first entry untouched. The later state is logged and kept
            // out of `order`, so its transitions are not paired, though its sub-machine is still
            // collected.
            const auto [found, added] = byId.try_emplace(state->uuid, state.get());
            if (added) {
                order.push_back(state.get());
            } else {
                GlobalLogger::Error(
                    fmt::format("{0}:{1}  confict with{2}", state->uuid, state->stateName, found->second->stateName));
            }
            if (auto* sub = dynamic_cast<CpxState_Machine*>(state.get()); sub && sub->machine) Collect(*sub->machine);
        }
    }

    CpxState* Find(int64_t id) const {
        const auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    }
};

// Runs only after all machines are read, because a transition may point at a state that comes
// later in the file.
void PairTransitions(CpxController& controller) {
    PairTable table;
    for (const auto& machine : controller.machines) table.Collect(*machine);
    for (CpxState* state : table.order) {
        for (const auto& transition : state->transitions) {
            transition->source = table.Find(transition->pairSourceId);
            transition->destiny = table.Find(transition->pairDestinyId);
            // A lost end is logged and left null rather than failing the controller, so users of a
            // transition must allow for null ends.
            if (!transition->source || !transition->destiny) {
                GlobalLogger::Error(fmt::format("[Error CpxTransition: {0}] source or destiny lost", transition->uuid));
            }
            transition->control = &controller;
            // A transition is stored under the state it leaves, so the uuid it names as source
            // should lead back to that state. A mismatch is only logged.
            if (transition->source != state) {
                GlobalLogger::Error(fmt::format("transition error: {0} != [{1} {2}]", transition->uuid,
                                                ClassName(typeid(*state)), state->uuid));
            }
        }
    }
}

void ReadController(CpxController& controller, IByteReader& reader, const CpxStringPool& pool) {
    DecodeScope scope{&controller};
    // The previous scope is put back by the guard even when reading throws, so a failed decode
    // leaves no pointer to this dead local.
    DecodeScope* const outer = std::exchange(t_scope, &scope);
    const ScopeExit restore([outer] { t_scope = outer; });
    // Read first so that DecodeGroup can name the controller if anything after this fails.
    controller.id = PoolString(reader, pool);
    controller.baseFile = PoolString(reader, pool);

    const auto parameters = reader.ReadChild();
    const int32_t count = ReadCount(*parameters, 4);
    controller.parameters.resize(static_cast<size_t>(count));
    // A controller without parameters gets no indexers, so they can be null.
    if (count > 0) {
        controller._param_id_indexer = std::make_unique<HashMap<int64_t, CpxParameter*>>(2 * count);
        controller._param_name_indexer = std::make_unique<HashMap<int32_t, CpxParameter*>>(2 * count);
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto record = parameters->ReadChild();
        auto parameter = std::make_shared<CpxParameter>();
        parameter->owner = &controller;
        parameter->uuid = record->ReadLong();
        CpxMachineFactory::Read(*parameter, MachineKey::kParameter, *record, pool);
        parameter->srcFile = controller.id;
        // Has to follow the payload reader, which is given the parameter to fill, because the hash
        // is taken from the name. Conditions later look values up by this hash.
        parameter->nameHash = NameHash(parameter->name);
        // The indexers hold plain pointers; the parameters themselves are kept alive by
        // `controller.parameters`.
        controller._param_id_indexer->Set(parameter->uuid, parameter.get());
        controller._param_name_indexer->Set(parameter->nameHash, parameter.get());
        controller.parameters[static_cast<size_t>(i)] = std::move(parameter);
    }

    const auto machines = reader.ReadChild();
    const int32_t layers = ReadCount(*machines, 4);
    controller.machines.resize(static_cast<size_t>(layers));
    for (int32_t i = 0; i < layers; ++i) {
        const auto record = machines->ReadChild();
        auto machine = std::make_shared<CpxMachine>();
        ReadMachine(*machine, *record, pool, controller.id);
        controller.machines[static_cast<size_t>(i)] = std::move(machine);
    }
    PairTransitions(controller);
}

// The pool has no count: strings are read until the block ends, and their order gives the indices
// that PoolString resolves.
void ReadPool(IByteReader& reader, CpxStringPool& pool) {
    const auto block = reader.ReadChild();
    while (block->byteAvailable() > 0) pool.push_back(block->ReadString());
}

}  // namespace

// Shared by all four state kinds and called last by each, since the transitions follow whatever is
// particular to the kind.
void CpxState::ReadTransitions(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) {
    const auto block = reader.ReadChild();
    const int32_t count = ReadCount(*block, 4);
    transitions.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto record = block->ReadChild();
        auto transition = std::make_shared<CpxTransition>();
        ReadTransition(*transition, *record, stringPool, file);
        transitions[static_cast<size_t>(i)] = std::move(transition);
    }
}

void CpxState_Action::ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) {
    ReadStateHead(*this, reader, file, MachineKey::kStateAction);
    // Set before the payload is read, so it stands unless the reader gives the state a priority.
    priority = INT32_MIN;
    CpxMachineFactory::Read(*this, MachineKey::kStateAction, reader, stringPool);

    DecodeScope& scope = Scope();
    // Numbering starts at 0 for this state's actions, and the outer values are put back once they
    // are read.
    const int32_t outerSize = std::exchange(scope.treeSize, 0);
    const CpxState* outerState = std::exchange(scope.state, this);
    const auto block = reader.ReadChild();
    const int32_t count = ReadCount(*block, 4);
    actions.assign(static_cast<size_t>(count), nullptr);
    int32_t best = INT32_MIN;
    for (int32_t i = 0; i < count; ++i) {
        const auto record = block->ReadChild();
        const int32_t code = record->ReadInt();
        if (!CpxMachineFactory::GetAction(code)) {
            GlobalLogger::Error(fmt::format("action lost {0}", code));
            continue;
        }
        auto action = ReadActionRecord(code, *record, stringPool, file, 0);
        // Only root actions count; the priorities of nested ones are not looked at. Roots of 3 and
        // 7 give 7, and a state without known actions keeps INT32_MIN.
        best = std::max(best, action->priority);
        actions[static_cast<size_t>(i)] = std::move(action);
    }
    DropEmpty(actions);
    // Has to come before the outer size is restored: at this point the counter covers all root
    // actions of the state and their descendants.
    _stack.setTreeSize(scope.treeSize);
    scope.treeSize = outerSize;
    scope.state = outerState;
    _forcastPriority = useStatePriority ? priority : best;
    ReadTransitions(reader, stringPool, file);
}

void CpxState_Machine::ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) {
    ReadStateHead(*this, reader, file, MachineKey::kStateMachine);
    CpxMachineFactory::Read(*this, MachineKey::kStateMachine, reader, stringPool);
    const auto record = reader.ReadChild();
    machine = std::make_shared<CpxMachine>();
    ReadMachine(*machine, *record, stringPool, file);
    // The link back to this state is set only after the sub-machine has been read, so nothing read
    // inside it can rely on `parent`.
    machine->parent = this;
    ReadTransitions(reader, stringPool, file);
}

void CpxState_Any::ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) {
    ReadStateHead(*this, reader, file, MachineKey::kStateAny);
    CpxMachineFactory::Read(*this, MachineKey::kStateAny, reader, stringPool);
    ReadTransitions(reader, stringPool, file);
}

void CpxState_Exit::ReadByte(IByteReader& reader, const CpxStringPool& stringPool, const std::string& file) {
    ReadStateHead(*this, reader, file, MachineKey::kStateExit);
    CpxMachineFactory::Read(*this, MachineKey::kStateExit, reader, stringPool);
    ReadTransitions(reader, stringPool, file);
}

namespace CpxDecoder {

std::map<std::string, std::shared_ptr<CpxController>> DecodeGroup(const Bytes& bytes) {
    ByteReader reader(bytes);
    RecycleListVO<std::string> pool;
    ReadPool(reader, pool.list());
    std::map<std::string, std::shared_ptr<CpxController>> result;
    const auto controllers = reader.ReadChild();
    // There is no controller count; records are read until the block ends, all of them using the
    // same pool.
    while (controllers->byteAvailable() > 0) {
        // Made outside the try so that the handler can still reach the id read before a failure.
        auto controller = std::make_shared<CpxController>();
        try {
            const auto record = controllers->ReadChild();
            ReadController(*controller, *record, pool.list());
        } catch (const std::exception&) {
            std::throw_with_nested(Error(fmt::format("{0} parse error", controller->id)));
        }
        // Tested outside the try, so a repeated id is reported as it is and not wrapped as a parse
        // error.
        if (result.contains(controller->id)) throw Error(fmt::format("{0} is conflict", controller->id));
        result.emplace(controller->id, std::move(controller));
    }
    return result;
}

std::shared_ptr<CpxController> DecodeSingle(const Bytes& bytes) {
    ByteReader reader(bytes);
    RecycleListVO<std::string> pool;
    ReadPool(reader, pool.list());
    auto controller = std::make_shared<CpxController>();
    const auto record = reader.ReadChild();
    ReadController(*controller, *record, pool.list());
    return controller;
}

}  // namespace CpxDecoder
}  // namespace keln
