/*
 * Registers the auxiliary interface and the complex entity with the reflection module, under fixed
 * names. The auxiliary comes first, and the entity's `Attach`, `Detach` and `GetAttachAt` pass
 * auxiliaries in and out.
 */
#include "framework/entity/register_types.h"

#include "framework/entity/complex/auxiliary.h"
#include "framework/entity/complex/complex_entity.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterComplexTypes(Module& module) {
    RegisterClass<IAuxiliary>(module, "keln.stateMachine.IAuxiliary")
        .Method("Enter", &IAuxiliary::Enter)
        .Method("Exit", &IAuxiliary::Exit);
    // `Attach` and `Detach` are overloaded, so a cast must select the member to bind; the one
    // chosen takes a shared pointer, and `Detach` by index is not bound here.
    RegisterClass<ComplexEntity, IComplexEntity>(module, "keln.stateMachine.core.ComplexEntity")
        // A handle, as every run-time object that scripts hold; the controller lives as long as its entity.
        .Property("runtimeController",
                  [](const ComplexEntity& entity) -> Value {
                      const std::shared_ptr<RpxController> controller = entity.runtimeController();
                      // A disposed entity has no controller, and `LeaseOf` needs an object to
                      // refer to, so that case yields an empty `Value`.
                      return controller ? ToValue(LeaseOf(*controller)) : Value();
                  })
        .Method("Attach", static_cast<std::shared_ptr<IAuxiliary> (ComplexEntity::*)(std::shared_ptr<IAuxiliary>)>(
                              &ComplexEntity::Attach))
        .Method("Detach", static_cast<std::shared_ptr<IAuxiliary> (ComplexEntity::*)(std::shared_ptr<IAuxiliary>)>(
                              &ComplexEntity::Detach))
        .Method("GetAttachAt", &ComplexEntity::GetAttachAt)
        .Method("GetHashCode", &ComplexEntity::GetHashCode)
        .Method("AddListener", &ComplexEntity::AddListener)
        .Method("RemoveListener", &ComplexEntity::RemoveListener);
}

}  // namespace keln
