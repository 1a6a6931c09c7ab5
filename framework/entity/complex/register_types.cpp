#include "framework/entity/register_types.h"

#include "framework/entity/complex/complex_entity.h"
#include "platform/reflect/registration.h"

namespace keln {

void RegisterComplexTypes(Module& module) {
    RegisterClass<ComplexEntity, IComplexEntity>(module, "keln.stateMachine.core.ComplexEntity")
        .Property("runtimeController", &ComplexEntity::runtimeController)
        .Property("GetHashCode", &ComplexEntity::GetHashCode)
        .Method("AddListener", &ComplexEntity::AddListener)
        .Method("RemoveListener", &ComplexEntity::RemoveListener);
}

}  // namespace keln
