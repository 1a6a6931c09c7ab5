/*
 * Publishes the status and mode enums, the static `Get` of `BehaviorStatusExtension` and the
 * `BtWorkData` class to a reflection module under dotted names. It holds no state of its own:
 * everything goes into the module passed in.
 */
#include "framework/entity/register_types.h"

#include "framework/entity/core/bt_work_data.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterEntityCoreTypes(Module& module) {
    // The strings are kept apart from the enumerators: renaming an enumerator in C++ leaves its
    // registered name as it was, and a new enumerator has no name here until it is listed.
    RegisterEnum<CompStatus>(module, "keln.database.tree.CompStatus",
                             {{"IDLE", CompStatus::IDLE},
                              {"WAIT", CompStatus::WAIT},
                              {"RUNING", CompStatus::RUNING},
                              {"COMPLETE", CompStatus::COMPLETE},
                              {"FAILURE", CompStatus::FAILURE}});
    RegisterEnum<BehaviorStatus>(module, "keln.behavior.BehaviorStatus",
                                 {{"Running", BehaviorStatus::Running},
                                  {"Success", BehaviorStatus::Success},
                                  {"Failure", BehaviorStatus::Failure}});
    RegisterEnum<ProcessMode>(module, "keln.behavior.ProcessMode",
                              {{"Normal", ProcessMode::Normal}, {"Quick", ProcessMode::Quick}});
    RegisterEnum<CompositionReturnMode>(module, "keln.database.tree.CompositionReturnMode",
                                        {{"Nature", CompositionReturnMode::Nature},
                                         {"AlwaysReturnSuccess", CompositionReturnMode::AlwaysReturnSuccess},
                                         {"AlwaysReturnFailure", CompositionReturnMode::AlwaysReturnFailure}});
    RegisterStatic(module, "keln.behavior.BehaviorStatusExtension").StaticMethod("Get", &BehaviorStatusExtension::Get);
    // The constructor hands out a `shared_ptr`, so the object lives as long as someone shares it.
    RegisterClass<BtWorkData>(module, "keln.behavior.BtWorkData")
        .Constructor([](int32_t count) { return std::make_shared<BtWorkData>(count); })
        .Property("Count", &BtWorkData::Count)
        .Method("GetStatus", &BtWorkData::GetStatus)
        .Method("Reset",
                [](BtWorkData& data, std::optional<int32_t> node) {
                    // The test is on presence, not value: node 0 resets node 0, while a call
                    // without a node takes the overload that has no argument.
                    if (node) {
                        data.Reset(*node);
                    } else {
                        data.Reset();
                    }
                })
        .Method("Stop", &BtWorkData::Stop);
}

}  // namespace keln
