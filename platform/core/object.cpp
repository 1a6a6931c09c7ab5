#include "platform/core/object.h"

#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/core/object_table.h"

namespace platform {
namespace {

constinit bool creationAnnounced = false;

}  // namespace

void detail::AnnounceCreation() { creationAnnounced = true; }

std::vector<Object*> detail::LiveObjects(bool (*wanted)(Object*)) { return ObjectTable::Get().LiveObjects(wanted); }

Object::Object() {
    if (!std::exchange(creationAnnounced, false)) {
        throw InvalidOperationError("An engine object must be made with Create or AddComponent");
    }
    ObjectTable::Get().Add(*this);
}

Object::~Object() { ObjectTable::Get().Remove(*this); }

std::string Object::ToString() const { return fmt::format("{} ({})", name(), CppName(typeid(*this))); }

void Destroy(Ref<Object> object) {
    if (object) ObjectTable::Get().DestroyLater(object);
}

void DestroyImmediate(Ref<Object> object) {
    Object* doomed = object.get();
    if (doomed && ObjectTable::Get().Dismantle(*doomed)) ObjectTable::Get().Retire(*doomed);
}

}  // namespace platform
