/*
 * Publishes the machine templates and run-time objects to scripts under dotted names.
 * RegisterMachineTypes is the way in: it installs the machine asset, then registers the templates,
 * their elements and the run-time classes. Templates reach scripts as shared pointers, often
 * through Pin, while states, machines, controllers and Lua contexts go out as leases, because a
 * script may keep them past the end of their run. The script names are plain strings, so a C++
 * rename leaves them alone, and changing a string breaks the scripts that use it.
 */
#include "framework/entity/register_types.h"

#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/machine/builtin_actions.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

// Takes a real share in a run-time object, which must already be owned by a shared pointer. The
// cast back to T is unchecked and relies on the caller's pointer having the right type.
template <class T>
std::shared_ptr<T> Shared(T* object) {
    return object ? std::static_pointer_cast<T>(object->shared_from_this()) : nullptr;
}

/// A run-time object as scripts hold it: a handle that goes dead when the object's run ends; none for none.
template <class T>
Value Handle(T* object) {
    // The lease has the type T, so a pointer to a derived class needs T spelled out, as in
    // Handle<RpxState>, to come out as a registered lease type.
    return object ? ToValue(LeaseOf<T>(*object)) : Value();
}

/// The template elements that scripts meet in the contexts they are handed; read-only, since every entity that runs
/// the template shares them.
void RegisterElements(Module& module) {
    // Each class below comes after the base it names. The getters return copies or shared
    // pointers, and none hands out a reference into the template.
    RegisterClass<CpxCore>(module, "keln.stateMachine.machine.CpxCore").Property("uuid", [](const CpxCore& core) {
        return core.uuid;
    });
    // The list of transitions is a copy, so adding to it in a script leaves the template as it
    // was. NameHash lets scripts compute the same keys as native code.
    RegisterClass<CpxState, CpxCore>(module, "keln.stateMachine.machine.CpxState")
        .Property("stateName", [](const CpxState& state) { return state.stateName; })
        .Property("isDefault", [](const CpxState& state) { return state.isDefault; })
        .Property("isEnter", [](const CpxState& state) { return state.isEnter; })
        .Property("priority", [](const CpxState& state) { return state.priority; })
        .Property("forcastPriority", &CpxState::forcastPriority)
        .Property("transitions", [](const CpxState& state) { return state.transitions; })
        .StaticField("TEMP_DATA", &CpxState::TEMP_DATA)
        .StaticMethod("NameHash", [](std::string text) { return NameHash(text); });
    RegisterClass<CpxState_Action, CpxState>(module, "keln.stateMachine.machine.CpxState_Action")
        .Property("useStatePriority", [](const CpxState_Action& state) { return state.useStatePriority; })
        .Property("loops", [](const CpxState_Action& state) { return state.loops; })
        .Property("treeSize", &CpxState_Action::treeSize);
    // This kind and the next two add nothing to CpxState for scripts; the nested machine in
    // particular has no getter.
    RegisterClass<CpxState_Machine, CpxState>(module, "keln.stateMachine.machine.CpxState_Machine");
    RegisterClass<CpxState_Any, CpxState>(module, "keln.stateMachine.machine.CpxState_Any");
    RegisterClass<CpxState_Exit, CpxState>(module, "keln.stateMachine.machine.CpxState_Exit");
    // The links to source, destiny and controller are raw pointers in the template. Pin turns each
    // into a pointer that shares the whole controller, so a script may keep it, and a missing
    // destiny comes out as none. The modes go out as numbers: selectMode 0 is Or and 1 is And, and
    // a checkMode of 5 is Enter (1) plus End (4).
    RegisterClass<CpxTransition, CpxCore>(module, "keln.stateMachine.machine.CpxTransition")
        .Property("source", [](const CpxTransition& t) { return Pin(t.source); })
        .Property("destiny", [](const CpxTransition& t) { return Pin(t.destiny); })
        .Property("pairSourceId", [](const CpxTransition& t) { return t.pairSourceId; })
        .Property("pairDestinyId", [](const CpxTransition& t) { return t.pairDestinyId; })
        .Property("selectMode", [](const CpxTransition& t) { return static_cast<int32_t>(t.selectMode); })
        .Property("useDefaultParameter", [](const CpxTransition& t) { return t.useDefaultParameter; })
        .Property("canTransferToSelf", [](const CpxTransition& t) { return t.canTransferToSelf; })
        .Property("onewayLock", [](const CpxTransition& t) { return t.onewayLock; })
        .Property("checkMode", [](const CpxTransition& t) { return t.checkMode; })
        .Property("priority", [](const CpxTransition& t) { return t.priority; })
        .Property("force", [](const CpxTransition& t) { return t.force; })
        .Property("control", [](const CpxTransition& t) { return Pin(t.control); });
    // The hierarchyId counts within one state's tree, so it identifies a node only together with
    // its state. A top node with one child, followed by another top node, gives ids n, n+1, n+2
    // and indents 0, 1, 0.
    RegisterClass<CpxAction, CpxCore>(module, "keln.stateMachine.machine.CpxAction")
        .Property("priority", [](const CpxAction& a) { return a.priority; })
        .Property("hierarchyId", [](const CpxAction& a) { return a.hierarchyId; })
        .Property("indent", [](const CpxAction& a) { return a.indent; });
    RegisterClass<CpxAct_Lua, CpxAction>(module, "keln.stateMachine.builtin.CpxAct_Lua")
        .Property("lua", [](const CpxAct_Lua& a) { return a.lua; });
}

void RegisterTemplates(Module& module) {
    RegisterEnum<CpxParameterType>(module, "keln.stateMachine.machine.CpxParameterType",
                                   {{"Bool", CpxParameterType::Bool},
                                    {"Float", CpxParameterType::Float},
                                    {"Int", CpxParameterType::Int},
                                    {"Trigger", CpxParameterType::Trigger}});
    RegisterEnum<CpxRandomMode>(module, "keln.database.tree.CpxRandomMode",
                                {{"FullRandom", CpxRandomMode::FullRandom}, {"ListRandom", CpxRandomMode::ListRandom}});
    RegisterClass<CpxController>(module, "keln.stateMachine.machine.CpxController")
        .Field("id", &CpxController::id)
        .Field("baseFile", &CpxController::baseFile)
        .Property("machineCount", [](const CpxController& c) { return static_cast<int32_t>(c.machines.size()); })
        .Method("GetParameterName", [](const CpxController& c, int64_t uuid) -> std::optional<std::string> {
            CpxParameter* parameter = nullptr;
            // The int64_t argument selects the lookup by id; an int32_t would select the one by
            // name hash. An unknown id gives an empty optional, which differs from a parameter
            // whose name is empty.
            if (!c.TryGet(uuid, parameter)) return std::nullopt;
            return parameter->name;
        });
    RegisterStatic(module, "keln.stateMachine.builtin.MachineKey")
        .StaticField("kParameter", &MachineKey::kParameter)
        .StaticField("kMachine", &MachineKey::kMachine)
        .StaticField("kTransition", &MachineKey::kTransition)
        .StaticField("kStateMachine", &MachineKey::kStateMachine)
        .StaticField("kStateAction", &MachineKey::kStateAction)
        .StaticField("kStateAny", &MachineKey::kStateAny)
        .StaticField("kStateExit", &MachineKey::kStateExit);
    RegisterClass<Asset_Machine, DataAsset>(module, "keln.assetdb.Asset_Machine")
        .Method("GetData", [](Asset_Machine& asset, std::string file) { return asset.GetData(file); })
        .Method("Contains", [](const Asset_Machine& asset, std::string file) { return asset.Contains(file); });
    RegisterStatic(module, "keln.stateMachine.machine.MachineFileUtils")
        .StaticMethod("TryGet",
                      [](std::string name) {
                          std::shared_ptr<CpxController> controller;
                          // The call fills controller by reference, so it stands before the tuple
                          // that copies it. Scripts get both the flag and the controller.
                          const bool found = MachineFileUtils::TryGet(name, controller);
                          return std::tuple(found, controller);
                      })
        .StaticMethod("Contains", [](std::string name) { return MachineFileUtils::Contains(name); });
}

void RegisterRuntime(Module& module) {
    RegisterClass<RpxParameter>(module, "keln.stateMachine.machine.RpxParameter")
        .Method("SetFloat", &RpxParameter::SetFloat)
        .Method("GetFloat", &RpxParameter::GetFloat)
        .Method("SetInt", &RpxParameter::SetInt)
        .Method("GetInt", &RpxParameter::GetInt)
        .Method("SetBool", &RpxParameter::SetBool)
        .Method("GetBool", &RpxParameter::GetBool)
        .Method("SetTrigger", &RpxParameter::SetTrigger)
        .Method("GetTrigger", &RpxParameter::GetTrigger)
        .Method("Reset",
                [](RpxParameter& values, std::optional<int32_t> hash) {
                    // This tests whether a hash was passed, not its value, so a hash of 0 still
                    // takes the single-parameter path.
                    if (hash) {
                        values.Reset(*hash);
                    } else {
                        values.Reset();
                    }
                })
        .Method("Clear", &RpxParameter::Clear);
    // Scripts keep any value in a cell of their own type, which is also the type of a forced change's data.
    RegisterClass<Blackboard>(module, "keln.stateMachine.machine.Blackboard")
        .Method("Set", [](Blackboard& board, int64_t key, Value value) { board.Set<Value>(key, std::move(value)); })
        .Method("Get", [](const Blackboard& board, int64_t key) { return board.Get<Value>(key); })
        .Method("TryGet",
                [](const Blackboard& board, int64_t key) {
                    Value value;
                    // Asks for a Value, the cell type that Set stores from scripts. The flag goes
                    // back with it, so a missing key can be told from a stored empty value.
                    const bool found = board.TryGet(key, value);
                    return std::tuple(found, value);
                })
        .Method("Remove",
                [](Blackboard& board, int64_t key, std::optional<Value> value) {
                    // As in Reset, the presence of the argument decides, not its truth: a value of
                    // false still selects removal by key and value.
                    if (value) {
                        board.Remove<Value>(key, *value);
                    } else {
                        board.Remove(key);
                    }
                })
        .Method("Clear", &Blackboard::Clear);
    // Scripts get the lease type, not RpxState itself. The machine and controller reached from a
    // state are leases again, while a transition from GetTransitionAt is pinned template data and
    // does not depend on the run.
    RegisterClass<Leased<RpxState>>(module, "keln.stateMachine.machine.RpxState")
        .Property("source", [](const Leased<RpxState>& s) { return s->source; })
        .Property("stateName", [](const Leased<RpxState>& s) { return s->stateName(); })
        .Property("priority", [](const Leased<RpxState>& s) { return s->priority(); })
        .Property("transitions",
                  [](const Leased<RpxState>& s) {
                      // A state may have no list at all; scripts then get an empty one and can
                      // loop without a test. Otherwise they get a copy.
                      const auto* all = s->transitions();
                      return all ? *all : std::vector<std::shared_ptr<CpxTransition>>();
                  })
        .Method("GetTransitionAt",
                [](const Leased<RpxState>& s, int32_t index) { return Pin(s->GetTransitionAt(index)); })
        .Property("instanceID", [](const Leased<RpxState>& s) { return s->instanceID; })
        .Property("useInstanceID", [](const Leased<RpxState>& s) { return s->useInstanceID; })
        .Property("entityId", [](const Leased<RpxState>& s) { return s->entityId(); })
        .Property("machineId", [](const Leased<RpxState>& s) { return s->machineId(); })
        .Property("machine", [](const Leased<RpxState>& s) { return Handle(s->machine); })
        .Property("controller", [](const Leased<RpxState>& s) { return Handle(s->controller); });
    // GetRunningState and runningState differ in their result: the method gives a lease on the
    // state, the property only its name, empty when nothing runs.
    RegisterClass<Leased<RpxMachine>>(module, "keln.stateMachine.machine.RpxMachine")
        .Property("layer", [](const Leased<RpxMachine>& m) { return m->layer; })
        .Property("currentState", [](const Leased<RpxMachine>& m) { return Handle<RpxState>(m->currentState.get()); })
        .Property("anyState", [](const Leased<RpxMachine>& m) { return Handle<RpxState>(m->anyState.get()); })
        .Method("GetRunningState", [](const Leased<RpxMachine>& m) { return Handle(m->GetRunningState()); })
        .Property("runningState",
                  [](const Leased<RpxMachine>& m) {
                      RpxState* state = m->GetRunningState();
                      return state ? state->stateName() : std::string();
                  })
        .Method("ChangeState",
                [](const Leased<RpxMachine>& m, std::string name, Value data) {
                    // The change may exit and pool what the script holds: keep the machine for the whole call.
                    Shared(&m.get())->ChangeState(name, data);
                })
        .Property("instanceID", [](const Leased<RpxMachine>& m) { return m->instanceID; })
        .Property("useInstanceID", [](const Leased<RpxMachine>& m) { return m->useInstanceID; })
        .Property("entityId", [](const Leased<RpxMachine>& m) { return m->entityId(); })
        .Property("machineId", [](const Leased<RpxMachine>& m) { return m->machineId(); })
        .Property("controller", [](const Leased<RpxMachine>& m) { return Handle(m->controller); });
    RegisterClass<Leased<RpxController>>(module, "keln.stateMachine.machine.RpxController")
        .Method("ChangeSource",
                [](const Leased<RpxController>& c, std::shared_ptr<CpxController> source) {
                    // As in ChangeState, the temporary share lasts to the end of the statement, so
                    // the controller outlives a change that drops the last other share in it.
                    Shared(&c.get())->ChangeSource(std::move(source));
                })
        .Property("source", [](const Leased<RpxController>& c) { return c->source; })
        .Property("machineCount", [](const Leased<RpxController>& c) { return c->machineCount(); })
        .Method("GetMachineAt",
                [](const Leased<RpxController>& c, int32_t index) { return Handle(c->GetMachineAt(index)); })
        .Method("GetRunningStateAt",
                [](const Leased<RpxController>& c, int32_t index) { return Handle(c->GetRunningStateAt(index)); })
        .Method("GetRoot", [](const Leased<RpxController>& c) { return Handle(&c->GetRoot()); })
        .Method("GetParam",
                [](const Leased<RpxController>& c) {
                    // The parameters are those of the root, so a controller below it gives the
                    // same set as the root does.
                    RpxController& root = c->GetRoot();
                    // An aliasing pointer: it points at the parameters but owns a share in the
                    // root controller, which stays allocated while a script holds them. Unlike a
                    // lease, it does not go dead with the run.
                    return std::shared_ptr<RpxParameter>(Shared(&root), &root.GetParam());
                })
        .Property("blackboard",
                  [](const Leased<RpxController>& c) {
                      RpxController& root = c->GetRoot();
                      return std::shared_ptr<Blackboard>(Shared(&root), &root.blackboard());
                  })
        .Property("instanceID", [](const Leased<RpxController>& c) { return c->instanceID; })
        .Property("entityId", [](const Leased<RpxController>& c) { return c->entityId(); })
        .Method("AddListener", [](const Leased<RpxController>& c, int32_t layer,
                                  StateChangeListener act) { c->AddListener(layer, act); })
        .Method("RemoveListener", [](const Leased<RpxController>& c, int32_t layer, StateChangeListener act) {
            c->RemoveListener(layer, act);
        });
    // The type behind the value from ScriptContextOf. The control, machine and state fields are
    // leases, so a script that keeps the context can find them dead later. The key transtion is
    // spelled as in the struct, and scripts must use that spelling.
    RegisterClass<ScriptTransitionContext>(module, "keln.stateMachine.machine.TransitionContext")
        .Field("transtion", &ScriptTransitionContext::transtion)
        .Field("control", &ScriptTransitionContext::control)
        .Field("machine", &ScriptTransitionContext::machine)
        .Field("state", &ScriptTransitionContext::state)
        .Field("entity", &ScriptTransitionContext::entity)
        .Field("now", &ScriptTransitionContext::now);
    // The cast drops const from cpx so that Pin yields a pointer to CpxAction, the registered
    // type; that class offers scripts only getters. A context without an action gives an empty
    // Value.
    RegisterClass<Leased<RpxLuaContext>>(module, "keln.stateMachine.machine.RpxLuaContext")
        .Property("action",
                  [](const Leased<RpxLuaContext>& c) { return c->action ? c->action->scriptObject() : Value(); })
        .Property("entity", [](const Leased<RpxLuaContext>& c) { return SharedEntity(c->entity); })
        .Property("cpx", [](const Leased<RpxLuaContext>& c) { return Pin(const_cast<CpxAction*>(c->cpx)); })
        .Method("SetStatus", [](const Leased<RpxLuaContext>& c, int64_t value) { c->SetStatus(value); });
}

}  // namespace

void RegisterMachineTypes(Module& module) {
    Asset_Machine::Install();
    RegisterTemplates(module);
    RegisterElements(module);
    RegisterRuntime(module);
}

}  // namespace keln
