#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/support/chunk_writer.h"

// Writes machine groups as the authoring tool lays them out, with the payload layouts that the game's readers
// (machine_kinds.h) read. Shared by the tests and the sample.
//
// Payloads, all little-endian, strings as indexes into the group's string pool:
//   parameter   name, int32 type, float default
//   transition  int32 selectMode, bool useDefaultParameter, bool canTransferToSelf, bool onewayLock,
//               int32 checkMode, int32 priority, bool force
//   state       name, bool isDefault, bool isEnter, int32 priority; an action state adds bool useStatePriority and
//               int32 loops
//   action      int32 priority, then the kind's own fields
//   condition   bool useReplace, replaceLua, then the kind's own fields

namespace support::machine {

inline constexpr int32_t kParameter = 1954460585;
inline constexpr int32_t kTransition = -1724158635;
inline constexpr int32_t kStateMachine = -159444386;
inline constexpr int32_t kStateAction = -1422950858;
inline constexpr int32_t kStateAny = 96748;
inline constexpr int32_t kStateExit = 3127582;

/// The group's string pool, filled as texts are written.
class Strings {
public:
    int32_t Index(const std::string& text) {
        const auto [found, added] = index_.try_emplace(text, static_cast<int32_t>(texts_.size()));
        if (added) texts_.push_back(text);
        return found->second;
    }
    ChunkWriter Block() const {
        ChunkWriter block;
        for (const std::string& text : texts_) {
            block.Put(static_cast<int32_t>(text.size()));
            block.bytes.insert(block.bytes.end(), text.begin(), text.end());
        }
        return block;
    }

private:
    std::unordered_map<std::string, int32_t> index_;
    std::vector<std::string> texts_;
};

/// The kind's own fields; texts go through the pool.
struct Fields {
    ChunkWriter bytes;
    std::vector<std::pair<size_t, std::string>> texts;  // placeholders patched with pool indexes

    template <typename... Values>
    Fields& Put(Values... values) {
        bytes.Put(values...);
        return *this;
    }
    Fields& Text(std::string text) {
        texts.emplace_back(bytes.bytes.size(), std::move(text));
        bytes.Put(int32_t{0});
        return *this;
    }
    ChunkWriter Resolve(Strings& strings) const {
        ChunkWriter out = bytes;
        for (const auto& [at, text] : texts) {
            const int32_t index = strings.Index(text);
            std::memcpy(&out.bytes[at], &index, sizeof index);
        }
        return out;
    }
};

struct Parameter {
    int64_t uuid = 0;
    std::string name;
    int32_t type = 1;
    float defaultValue = 0;
};

struct Condition {
    int32_t code = 0;
    int64_t uuid = 0;
    Fields fields;
    bool useReplace = false;
    std::string replaceLua;
    /// Absent: the record ends after the payload.
    std::optional<std::vector<Condition>> children;
};

struct Action {
    int32_t code = 0;
    int64_t uuid = 0;
    int32_t priority = 0;
    Fields fields;
    std::vector<Action> children;
    /// Writes a count even without children.
    bool childCount = false;
};

struct Transition {
    int64_t uuid = 0;
    int64_t source = 0;
    int64_t destiny = 0;
    int32_t selectMode = 1;
    bool useDefaultParameter = false;
    bool canTransferToSelf = false;
    bool onewayLock = false;
    int32_t checkMode = 7;
    int32_t priority = 0;
    bool force = false;
    std::vector<Condition> conditions;
};

struct Machine;

struct State {
    int32_t kind = kStateAction;
    int64_t uuid = 0;
    std::string name;
    bool isDefault = false;
    bool isEnter = false;
    int32_t priority = 0;
    bool useStatePriority = false;
    int32_t loops = 1;
    std::vector<Action> actions;
    std::shared_ptr<Machine> machine;
    std::vector<Transition> transitions;
};

struct Machine {
    int64_t uuid = 0;
    std::string name;
    std::vector<State> states;
};

struct Controller {
    std::string id;
    std::string baseFile;
    std::vector<Parameter> parameters;
    std::vector<Machine> machines;
};

// Builders, so that tests name only what matters.
inline Action MakeAction(int32_t code, int64_t uuid, std::vector<Action> children = {}, int32_t priority = 0) {
    Action action;
    action.code = code;
    action.uuid = uuid;
    action.children = std::move(children);
    action.priority = priority;
    return action;
}
inline Condition MakeCondition(int32_t code, int64_t uuid) {
    Condition condition;
    condition.code = code;
    condition.uuid = uuid;
    return condition;
}
inline Transition MakeTransition(int64_t uuid, int64_t source, int64_t destiny, std::vector<Condition> conditions = {},
                                 int32_t checkMode = 7) {
    Transition transition;
    transition.uuid = uuid;
    transition.source = source;
    transition.destiny = destiny;
    transition.conditions = std::move(conditions);
    transition.checkMode = checkMode;
    return transition;
}
inline State ActionState(int64_t uuid, std::string name, std::vector<Action> actions = {}, bool enter = false) {
    State state;
    state.uuid = uuid;
    state.name = std::move(name);
    state.actions = std::move(actions);
    state.isEnter = enter;
    return state;
}
inline State OtherState(int32_t kind, int64_t uuid, std::string name = "any") {
    State state;
    state.kind = kind;
    state.uuid = uuid;
    state.name = std::move(name);
    return state;
}
inline Machine MakeMachine(int64_t uuid, std::string name, std::vector<State> states) {
    Machine machine;
    machine.uuid = uuid;
    machine.name = std::move(name);
    machine.states = std::move(states);
    return machine;
}
inline Controller MakeController(std::string id, std::vector<Machine> machines,
                                 std::vector<Parameter> parameters = {}) {
    Controller controller;
    controller.id = std::move(id);
    controller.machines = std::move(machines);
    controller.parameters = std::move(parameters);
    return controller;
}

class Writer {
public:
    /// The inflated group.
    std::vector<uint8_t> Group(const std::vector<Controller>& controllers) {
        ChunkWriter list;
        for (const Controller& controller : controllers) list.PutChunk(ControllerRecord(controller));
        ChunkWriter group;
        group.PutChunk(strings_.Block());
        group.PutChunk(list);
        return group.bytes;
    }

    /// The inflated single-controller form.
    std::vector<uint8_t> Single(const Controller& controller) {
        const ChunkWriter record = ControllerRecord(controller);
        ChunkWriter group;
        group.PutChunk(strings_.Block());
        group.PutChunk(record);
        return group.bytes;
    }

    ChunkWriter ControllerRecord(const Controller& controller) {
        ChunkWriter record;
        record.Put(strings_.Index(controller.id), strings_.Index(controller.baseFile));
        ChunkWriter parameters;
        parameters.Put(static_cast<int32_t>(controller.parameters.size()));
        for (const Parameter& parameter : controller.parameters) {
            ChunkWriter one;
            ChunkWriter payload;
            payload.Put(strings_.Index(parameter.name), parameter.type, parameter.defaultValue);
            one.Put(parameter.uuid).PutChunk(payload);
            parameters.PutChunk(one);
        }
        record.PutChunk(parameters);
        ChunkWriter machines;
        machines.Put(static_cast<int32_t>(controller.machines.size()));
        for (const Machine& machine : controller.machines) machines.PutChunk(MachineRecord(machine));
        record.PutChunk(machines);
        return record;
    }

    ChunkWriter MachineRecord(const Machine& machine) {
        ChunkWriter record;
        record.Put(machine.uuid, strings_.Index(machine.name), static_cast<int32_t>(machine.states.size()));
        for (const State& state : machine.states) record.PutChunk(StateRecord(state));
        return record;
    }

    ChunkWriter StateRecord(const State& state) {
        ChunkWriter record;
        record.Put(state.kind, state.uuid);
        ChunkWriter payload;
        payload.Put(strings_.Index(state.name), state.isDefault, state.isEnter, state.priority);
        if (state.kind == kStateAction) payload.Put(state.useStatePriority, state.loops);
        record.PutChunk(payload);
        if (state.kind == kStateAction) {
            ChunkWriter actions;
            actions.Put(static_cast<int32_t>(state.actions.size()));
            for (const Action& action : state.actions) actions.PutChunk(ActionRecord(action));
            record.PutChunk(actions);
        }
        if (state.kind == kStateMachine) record.PutChunk(MachineRecord(state.machine ? *state.machine : Machine{}));
        ChunkWriter transitions;
        transitions.Put(static_cast<int32_t>(state.transitions.size()));
        for (const Transition& transition : state.transitions) transitions.PutChunk(TransitionRecord(transition));
        record.PutChunk(transitions);
        return record;
    }

    ChunkWriter ActionRecord(const Action& action) {
        ChunkWriter record;
        record.Put(action.code, action.uuid);
        ChunkWriter payload;
        payload.Put(action.priority);
        const ChunkWriter own = action.fields.Resolve(strings_);
        payload.bytes.insert(payload.bytes.end(), own.bytes.begin(), own.bytes.end());
        record.PutChunk(payload);
        if (!action.children.empty() || action.childCount) {
            record.Put(static_cast<int32_t>(action.children.size()));
            for (const Action& child : action.children) record.PutChunk(ActionRecord(child));
        }
        return record;
    }

    ChunkWriter TransitionRecord(const Transition& transition) {
        ChunkWriter record;
        record.Put(transition.uuid, transition.source, transition.destiny);
        ChunkWriter payload;
        payload.Put(transition.selectMode, transition.useDefaultParameter, transition.canTransferToSelf,
                    transition.onewayLock, transition.checkMode, transition.priority, transition.force);
        record.PutChunk(payload);
        record.Put(static_cast<int32_t>(transition.conditions.size()));
        for (const Condition& condition : transition.conditions) record.PutChunk(ConditionRecord(condition));
        return record;
    }

    ChunkWriter ConditionRecord(const Condition& condition) {
        ChunkWriter record;
        record.Put(condition.code, condition.uuid);
        ChunkWriter payload;
        payload.Put(condition.useReplace, strings_.Index(condition.replaceLua));
        const ChunkWriter own = condition.fields.Resolve(strings_);
        payload.bytes.insert(payload.bytes.end(), own.bytes.begin(), own.bytes.end());
        record.PutChunk(payload);
        if (condition.children) {
            record.Put(static_cast<int32_t>(condition.children->size()));
            for (const Condition& child : *condition.children) record.PutChunk(ConditionRecord(child));
        }
        return record;
    }

    Strings& strings() { return strings_; }

private:
    Strings strings_;
};

}  // namespace support::machine
