// The parts of a game's code that the keyboard shortcuts call: a panel manager with its mediators and layers, the
// scene centre's follow target, the host's task manager, skill buttons, a joystick and the full-screen touch graphic.
// Every call is written down in the journal, which the tests read.

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/input/event_handlers.h"
#include "platform/modules/module_entry.h"
#include "platform/reflect/value.h"
#include "platform/scene/behaviour.h"

using namespace platform;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Layer {
    bool isSceneUI = false;
    Ref<Canvas> canvas;
    int32_t index = 0;
};

struct Mediator {
    std::string name;
    bool active = true;
    Ref<Transform> transform;
    std::shared_ptr<Mediator> parent;
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();
    /// What `TryReturn` answers.
    bool goesBack = false;

    bool TryReturn() {
        Journal().push_back("TryReturn " + name);
        return goesBack;
    }
};

std::map<std::string, bool>& OpenPanels() {
    static std::map<std::string, bool> open;
    return open;
}

std::map<std::string, std::shared_ptr<Mediator>>& Mediators() {
    static std::map<std::string, std::shared_ptr<Mediator>> mediators;
    return mediators;
}

class IMovable {
public:
    virtual ~IMovable() = default;
    virtual Vector3 position() const = 0;
};

class Hero final : public IMovable {
public:
    Vector3 feet;
    Vector3 position() const override { return feet; }
};

std::shared_ptr<Hero> followTarget;

class SkillTrigger_Normal final : public Behaviour, public IPressHandler {
public:
    void OnPointerDown(PointerEvent&) override { Journal().push_back("down " + sceneObject()->name()); }
    void OnPointerUp(PointerEvent&) override { Journal().push_back("up " + sceneObject()->name()); }
};

class FlexJoystick final : public Behaviour, public IPressHandler, public IDragHandler {
public:
    void OnPointerDown(PointerEvent& event) override {
        Journal().push_back(
            fmt::format("joystick down {} {} #{}", event.position.x, event.position.y, event.pointerId));
    }
    void OnPointerUp(PointerEvent& event) override {
        Journal().push_back(fmt::format("joystick up {} {}", event.position.x, event.position.y));
    }
    void OnDrag(PointerEvent& event) override {
        Journal().push_back(fmt::format("joystick drag {:.3f} {:.3f}", event.position.x - event.pressPosition.x,
                                        event.position.y - event.pressPosition.y));
    }
};

/// Takes touches for the whole screen, and draws nothing.
class TouchableRect final : public Graphic {};

}  // namespace

KELN_MODULE(module) {
    RegisterClass<Layer>(module, "game.mediator.Layer")
        .Field("isSceneUI", &Layer::isSceneUI)
        .Field("canvas", &Layer::canvas)
        .Field("index", &Layer::index);
    RegisterClass<Mediator>(module, "game.mediator.Mediator")
        .Field("active", &Mediator::active)
        .Field("transform", &Mediator::transform)
        .Field("parent", &Mediator::parent)
        .Field("layer", &Mediator::layer)
        .Field("goesBack", &Mediator::goesBack)
        .Method("TryReturn", &Mediator::TryReturn);
    RegisterStatic(module, "game.mediator.PanelManager")
        .StaticMethod("IsPanelOpen",
                      [](const std::string& name) {
                          Journal().push_back("IsPanelOpen " + name);
                          return OpenPanels()[name];
                      })
        .StaticMethod("GetMediator",
                      [](const std::string& name) {
                          const auto found = Mediators().find(name);
                          return found == Mediators().end() ? nullptr : found->second;
                      })
        .StaticMethod("Close",
                      [](const std::string& name, Value) {
                          Journal().push_back("Close " + name);
                          OpenPanels()[name] = false;
                      })
        .StaticMethod("SetOpen", [](const std::string& name, bool open) { OpenPanels()[name] = open; })
        .StaticMethod("AddMediator", [](const std::string& name, Ref<Transform> transform) {
            auto mediator = std::make_shared<Mediator>();
            mediator->name = name;
            mediator->transform = transform;
            Mediators()[name] = mediator;
            OpenPanels()[name] = true;
            return mediator;
        });
    RegisterClass<IMovable>(module, "game.physic.IMovable").Property("position", &IMovable::position);
    RegisterClass<Hero, IMovable>(module, "game.Hero").Constructor<>().Field("feet", &Hero::feet);
    RegisterStatic(module, "game.manager.SceneCenter").StaticField("followTarget", &followTarget, kPrivate);
    RegisterStatic(module, "game.ai.machine.HostTaskManager")
        .StaticMethod("ClearTask", [] { Journal().push_back("ClearTask"); })
        .StaticMethod("GotoPosition", [](Vector3 point) {
            Journal().push_back(fmt::format("GotoPosition {:.2f} {:.2f} {:.2f}", point.x, point.y, point.z));
        });
    RegisterClass<SkillTrigger_Normal, Behaviour>(module, "game.ui.SkillTrigger_Normal");
    RegisterClass<FlexJoystick, Behaviour>(module, "game.ui.FlexJoystick");
    RegisterClass<TouchableRect, Graphic>(module, "game.ui.TouchableRect");
    RegisterStatic(module, "game.Journal")
        .StaticMethod("Take",
                      [] {
                          std::vector<std::string> taken;
                          taken.swap(Journal());
                          return taken;
                      })
        // A new screen of the game: no panel open, no mediator, nobody followed, nothing noted.
        .StaticMethod("Forget",
                      [] {
                          OpenPanels().clear();
                          Mediators().clear();
                          followTarget.reset();
                          Journal().clear();
                      })
        .StaticMethod("Follow", [](Vector3 feet) {
            followTarget = std::make_shared<Hero>();
            followTarget->feet = feet;
        });
}
