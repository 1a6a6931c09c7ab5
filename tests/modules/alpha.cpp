// Uses the client's types in every way that game code does.

#include "platform/core/error.h"
#include "platform/math/vector.h"
#include "platform/modules/module_entry.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"

using namespace platform;

namespace game {

std::string Who() { return "alpha"; }

struct Spinner : Behaviour {
    void OnUpdate() override { ++turns; }

    int32_t turns = 0;
    Event<int32_t> onTurn;
};

class RuleBroken : public InvalidOperationError {
public:
    using InvalidOperationError::InvalidOperationError;
};

// With 2 steps it reports 1, waits a frame, reports 2, waits again and then throws, so the
// exception comes out of a later resumption and not out of the call that made the routine. With 0
// steps it throws without reporting. Both parameters are taken by value because they live on in
// the coroutine across the waits.
Routine Count(int32_t steps, Delegate<void(int32_t)> report) {
    for (int32_t step = 1; step <= steps; ++step) {
        report(step);
        co_yield Wait::Frame();
    }
    throw RuleBroken("counted out");
}

std::vector<Vector3> Positions(const std::vector<Ref<Transform>>& transforms, Vector3 offset) {
    std::vector<Vector3> positions;
    for (const Ref<Transform> transform : transforms) positions.push_back(transform->position() + offset);
    return positions;
}

bool IsMissing(Ref<SceneObject> object) {
    try {
        // Called only for its exception: the name itself is dropped, and errors other than
        // MissingObjectError pass on to the caller.
        object->name();
        return false;
    } catch (const MissingObjectError&) {
        return true;
    }
}

}  // namespace game

KELN_MODULE(module) {
    RegisterClass<game::Spinner, Behaviour>(module, "game.Spinner")
        .Field("turns", &game::Spinner::turns)
        .Field("onTurn", &game::Spinner::onTurn);
    RegisterStatic(module, "game.Entry")
        .StaticMethod("Who", &game::Who)
        .StaticMethod("Count", &game::Count)
        .StaticMethod("Positions", &game::Positions)
        .StaticMethod("IsMissing", &game::IsMissing)
        .StaticMethod("Echo", [](Delegate<void(int32_t)> callback) { return callback; });
}
