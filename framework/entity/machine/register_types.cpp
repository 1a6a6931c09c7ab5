#include "framework/entity/register_types.h"

#include "framework/entity/machine/asset_machine.h"
#include "framework/entity/machine/builtin_actions.h"
#include "platform/reflect/registration.h"

namespace keln {
namespace {

template <class T>
std::shared_ptr<T> Shared(T* object) {
    return object ? std::static_pointer_cast<T>(object->shared_from_this()) : nullptr;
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
            if (!c.TryGet(uuid, parameter)) return std::nullopt;
            return parameter->name;
        });
    RegisterStatic(module, "keln.stateMachine.machine.CpxState")
        .StaticField("TEMP_DATA", &CpxState::TEMP_DATA)
        .StaticMethod("NameHash", [](std::string text) { return NameHash(text); });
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
                    const bool found = board.TryGet(key, value);
                    return std::tuple(found, value);
                })
        .Method("Remove",
                [](Blackboard& board, int64_t key, std::optional<Value> value) {
                    if (value) {
                        board.Remove<Value>(key, *value);
                    } else {
                        board.Remove(key);
                    }
                })
        .Method("Clear", &Blackboard::Clear);
    RegisterClass<RpxMachine>(module, "keln.stateMachine.machine.RpxMachine")
        .Field("layer", &RpxMachine::layer)
        .Property("runningState",
                  [](const RpxMachine& machine) {
                      RpxState* state = machine.GetRunningState();
                      return state ? state->stateName() : std::string();
                  })
        .Method("ChangeState",
                [](RpxMachine& machine, std::string name, Value data) { Shared(&machine)->ChangeState(name, data); });
    RegisterClass<RpxController>(module, "keln.stateMachine.machine.RpxController")
        .Method("ChangeSource", &RpxController::ChangeSource)
        .Property("source", [](const RpxController& c) { return c.source; })
        .Property("machineCount", &RpxController::machineCount)
        .Method("GetMachineAt", [](RpxController& c, int32_t index) { return Shared(c.GetMachineAt(index)); })
        .Method("GetRunningStateAt",
                [](RpxController& c, int32_t index) {
                    RpxState* state = c.GetRunningStateAt(index);
                    return state ? state->stateName() : std::string();
                })
        .Method("GetParam",
                [](RpxController& c) { return std::shared_ptr<RpxParameter>(Shared(&c.GetRoot()), &c.GetParam()); })
        .Property("blackboard",
                  [](RpxController& c) { return std::shared_ptr<Blackboard>(Shared(&c.GetRoot()), &c.blackboard()); })
        .Method("AddListener", &RpxController::AddListener)
        .Method("RemoveListener", &RpxController::RemoveListener);
}

}  // namespace

void RegisterMachineTypes(Module& module) {
    Asset_Machine::Install();
    RegisterTemplates(module);
    RegisterRuntime(module);
}

}  // namespace keln
