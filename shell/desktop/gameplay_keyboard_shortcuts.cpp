/*
 * Turns keys and mouse presses into pointer events on the game's own buttons and joystick, panel
 * manager calls by name, and Lua calls. OnUpdate drives it: it refreshes the list of input fields,
 * decides whether the player is typing, then handles skills and items, tips, movement, chat focus
 * and panel keys in that order. Skills, movement and panel keys must pass CanDispatchGameplay,
 * which typing keeps shut for one frame more. Pressed buttons and the joystick are remembered, so
 * that each press is matched by a release when the key, the focus or the HUD goes.
 */
#include "shell/desktop/gameplay_keyboard_shortcuts.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "framework/assets/lua/lua_manager.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/math/plane.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/scene.h"
#include "platform/script/lua_function.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"
#include "shell/desktop/game_reflection.h"

namespace shell {
namespace {

using namespace GameReflection;

// These four are measured against Time::unscaledTime(), so a slowed or paused game does not
// stretch them.
constexpr double kInputScanSeconds = 0.25;
constexpr double kLogSeconds = 5;
constexpr double kChatFocusSeconds = 2;
constexpr double kGotoSeconds = 0.25;
// A share of the screen's height: on a screen 1080 pixels high the joystick is dragged 0.15 * 1080
// = 162 pixels from its centre.
constexpr float kJoystickReach = 0.15f;
// Measured along the ray from the camera, not from the character.
constexpr float kFarthestGround = 300;
constexpr std::string_view kPanelManager = "game.mediator.PanelManager";
constexpr std::string_view kSceneCenter = "game.manager.SceneCenter";
constexpr std::string_view kMovable = "game.physic.IMovable";
constexpr std::string_view kHostTasks = "game.ai.machine.HostTaskManager";
constexpr std::string_view kTextPackageInputField = "platform.InputField";

// What the static functions and the free helpers share, apart from the component itself.
// PointerOnUi and CloseTipsOutside both fill uiHits, and the lists keep their memory between
// calls.
struct Shared {
    Ref<GameplayKeyboardShortcuts> instance;
    std::vector<Ref<InputField>> inputs;
    // The last frame in which gameplay keys are still ignored; -1 blocks none.
    int64_t blockedThroughFrame = -1;
    std::vector<RaycastHit> uiHits;
    std::vector<std::string> openTips;
    // Stays null until the type is found, so PanelManager() asks again on each call until then.
    const Type* panelManagerType = nullptr;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// "ChatPanel_Left(Clone)" gives "ChatPanel_Left", the form the panel manager is asked with. The
// result points into the name passed in, so it must not outlive it.
std::string_view WithoutClone(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.ends_with(kClone)) name.remove_suffix(kClone.size());
    return name;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

/// "Root/child/grandchild": the first active object named like the first part, then the path below it.
Ref<Transform> FindPath(std::string_view path) {
    // Without a slash, find gives npos and substr takes the whole path as the root's name.
    const size_t slash = path.find('/');
    const Ref<SceneObject> root = SceneObject::Find(path.substr(0, slash));
    if (!root) return nullptr;
    return slash == std::string_view::npos ? root->transform() : root->transform()->Find(path.substr(slash + 1));
}

// The object itself counts as within when it is the ancestor; a null object is within nothing.
bool IsWithin(Ref<SceneObject> object, Ref<Transform> ancestor) {
    for (SceneObject* walk = object.get(); walk; walk = walk->parent()) {
        if (walk->transform() == ancestor) return true;
    }
    return false;
}

void CollectInputs(const SceneObject& object, std::vector<Ref<InputField>>& inputs) {
    // An inactive object ends the walk for its whole subtree, so fields below it are not listed.
    if (!object.activeInHierarchy()) return;
    for (Component* component : object.components()) {
        if (auto* field = dynamic_cast<InputField*>(component)) inputs.emplace_back(field);
    }
    for (const SceneObject* child : object.children()) CollectInputs(*child, inputs);
}

/// Walks the scenes in place, so that the scan of an idle frame allocates nothing once the list has grown.
void RescanInputs() {
    std::vector<Ref<InputField>>& inputs = State().inputs;
    inputs.clear();
    const auto collect = [&](const Scene& scene) {
        for (const SceneObject* root : scene.rootObjects()) CollectInputs(*root, inputs);
    };
    for (const Ref<Scene>& scene : Scene::LoadedInPlace()) {
        if (scene) collect(*scene);
    }
    // The persistent scene is collected by a call of its own, after the loaded ones.
    collect(*Scene::Persistent());
}

// The list can be up to a quarter of a second old, so a field may have been destroyed, hidden or
// switched off since; each is tested again here.
bool HasInputFocus(const Ref<InputField>& field) {
    return field && field->sceneObject()->activeInHierarchy() && field->enabled() && field->isFocused();
}

// Finds the text input that the event system's selection belongs to, looking from the selected
// object up through its parents, since the selection may be a child of the field. The whole chain
// is searched for an InputField first, and only then for a behaviour known by its type name alone.
// Null when nothing active is selected or neither kind is found.
Ref<Behaviour> SelectedTextInput() {
    const Ref<EventSystem> events = EventSystem::current();
    if (!events) return nullptr;
    const Ref<SceneObject> selected = events->selected();
    if (!selected || !selected->activeInHierarchy()) return nullptr;
    for (SceneObject* walk = selected.get(); walk; walk = walk->parent()) {
        const Ref<InputField> field = walk->GetComponent<InputField>();
        if (field && field->sceneObject()->activeInHierarchy() && field->enabled()) return field;
    }
    for (SceneObject* walk = selected.get(); walk; walk = walk->parent()) {
        for (Component* component : walk->components()) {
            Behaviour* behaviour = dynamic_cast<Behaviour*>(component);
            // Compared by full name, so the caller gets a plain Behaviour: As<InputField>() on it
            // need not succeed, and callers must allow for that.
            if (behaviour && Type::Of(*behaviour).fullName() == kTextPackageInputField) return behaviour;
        }
    }
    return nullptr;
}

/// What is typed into a masked field, or composed for it, must not reach the log.
bool TypingSecret() {
    // The selected field may not be in the scanned list yet, so it is asked apart from the list.
    const Ref<InputField> selected = SelectedTextInput().As<InputField>();
    if (selected && selected->masked()) return true;
    for (const Ref<InputField>& field : State().inputs) {
        if (HasInputFocus(field) && field->masked()) return true;
    }
    return false;
}

bool ModifierHeld() {
    const KeyModifiers held = Input::modifiers();
    return held.control || held.alt || held.meta;
}

// The type is looked up by name only until it is found. ResetState clears it, after which the next
// call looks it up anew.
const Type* PanelManager() {
    Shared& shared = State();
    if (!shared.panelManagerType) shared.panelManagerType = FindType(kPanelManager);
    return shared.panelManagerType;
}

/// None when there is no panel manager, or it has no such method.
std::optional<Value> InvokePanelManager(std::string_view method, std::string_view name) {
    const Type* manager = PanelManager();
    if (!manager) return std::nullopt;
    const Value arguments[] = {Value(name)};
    return CallStatic(*manager, method, arguments);
}

void ClosePanel(std::string_view name) {
    if (const Type* manager = PanelManager()) {
        // The second argument is an explicit null: Call matches overloads by argument count, so
        // this reaches a Close that takes two.
        const Value arguments[] = {Value(name), Value()};
        CallStatic(*manager, "Close", arguments);
    }
}

bool IsPanelOpen(std::string_view name) {
    // A missing manager, a missing method and a result that is not a bool all count as closed.
    const std::optional<Value> open = InvokePanelManager("IsPanelOpen", name);
    return open && IsTrue(*open);
}

// Either name is enough. Each question is a call by reflection, so callers put this after the
// cheaper tests.
bool IsHudOpen() { return IsPanelOpen("BottomRightlPanel_Scene") || IsPanelOpen("BottomRightPanel_Scene"); }

// The press target is filled in and the click marked eligible, because no real pointer went
// through the event system to set them.
PointerEvent Pointer(Ref<SceneObject> target) {
    PointerEvent event;
    event.button = PointerButton::Left;
    event.pressTarget = target;
    event.rawPressTarget = target;
    event.eligibleForClick = true;
    return event;
}

// Uses a pointer id of its own, so that the joystick can tell this drag from the mouse. The press
// position stays the same through press, drag and release.
PointerEvent JoystickPointer(Vector2 position, Vector2 pressPosition) {
    PointerEvent event;
    event.button = PointerButton::Left;
    event.pointerId = GameplayKeyboardShortcuts::kJoystickPointer;
    event.position = position;
    event.pressPosition = pressPosition;
    return event;
}

/// The release that matches a press reaches the pressed object even when it has been hidden or switched off since: the
/// event system would pass it over, and the button would still be pressed when it shows again.
void SendRelease(Ref<SceneObject> target, PointerEvent& up) {
    if (!target) return;
    // The handlers are gathered before any is called, since a handler may change the object's
    // components. Each reference is tested again in the loop, as an earlier handler may have
    // destroyed a later one.
    std::vector<Ref<Component>> handlers;
    for (Component* component : target->components()) {
        if (dynamic_cast<IPressHandler*>(component)) handlers.emplace_back(component);
    }
    for (const Ref<Component>& handler : handlers) {
        if (handler) Log::Guard(target, [&] { dynamic_cast<IPressHandler&>(*handler).OnPointerUp(up); });
    }
}

// Tells whether a mouse press belongs to the interface, so that Walk leaves it alone. Without an
// event system nothing is hit and the press counts as one on the ground.
bool PointerOnUi() {
    const Ref<EventSystem> events = EventSystem::current();
    if (!events) return false;
    std::vector<RaycastHit>& hits = State().uiHits;
    events->RaycastAll(Input::mousePosition(), hits);
    for (const RaycastHit& hit : hits) {
        if (!hit.sceneObject) continue;
        if (FindHandler<IPressHandler, IClickHandler, IDragHandler>(hit.sceneObject)) return true;
        const Ref<Graphic> graphic = hit.sceneObject->GetComponent<Graphic>();
        // A graphic blocks the ground even when it handles no input, except a "TouchableRect",
        // which lets the press through unless a handler was found for it above.
        if (graphic && Type::Of(*graphic).name() != "TouchableRect") return true;
    }
    return false;
}

std::optional<Vector3> GroundPoint() {
    const Ref<Camera> camera = Camera::Main();
    const Type* center = FindType(kSceneCenter);
    const Type* movable = FindType(kMovable);
    if (!camera || !center || !movable) return std::nullopt;
    const Value target = ReadStatic(*center, "followTarget");
    if (IsNone(target)) return std::nullopt;
    // The member is looked up on the type named by kMovable, not on the target's own type, so the
    // same lookup serves any target of that type.
    const Member* position = movable->FindMember("position");
    if (!position || position->isStatic) return std::nullopt;
    const Vector3 feet = FromValue<Vector3>(position->Get(target));
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    const std::optional<float> distance = Plane(Vector3::kUp, feet).Raycast(ray);
    // Written as a negated comparison so that a distance that is not a number is refused as well.
    if (!distance || !(*distance <= kFarthestGround)) return std::nullopt;
    return ray.PointAt(*distance);
}

void WalkTo(Vector3 point) {
    const Type* tasks = FindType(kHostTasks);
    if (!tasks) return;
    // The order matters: ClearTask after GotoPosition would be called on the walk just ordered.
    CallStatic(*tasks, "ClearTask");
    const Value arguments[] = {ToValue(point)};
    CallStatic(*tasks, "GotoPosition", arguments);
}

/// A mediator that may be closed, with what decides whether it lies above another.
struct Candidate {
    Value mediator;
    std::string name;
    int32_t sortingOrder = 0;
    int64_t layerIndex = 0;
    int32_t siblingIndex = 0;
};

// A layer index arrives as a run-time value, so a missing one or one that is not a whole number
// takes the fallback.
int64_t WholeOr(const Value& value, int64_t fallback) {
    const std::optional<int64_t> whole = detail::WholeNumber(value);
    return whole ? *whole : fallback;
}

// Tells whether this transform is the root of an open panel that escape may close, and gathers its
// place in the drawing order. The mediator must be active, have no parent mediator, and sit in a
// layer that is not scene UI. Any value that cannot be read as needed rules the panel out, except
// the canvas and index, which fall back to 0.
std::optional<Candidate> CandidateOf(RectTransform& rect) {
    const std::string_view name = WithoutClone(rect.sceneObject()->name());
    const std::optional<Value> mediator = InvokePanelManager("GetMediator", name);
    if (!mediator || IsNone(*mediator)) return std::nullopt;
    if (!IsTrue(ReadMember(*mediator, "active"))) return std::nullopt;
    const Value transform = ReadMember(*mediator, "transform");
    const Ref<Object>* transformObject = transform.ifObject();
    // The mediator was found by name only, and several objects can share a name. Only the one
    // whose transform is this very object counts.
    if (!transformObject || *transformObject != Ref<Object>(&rect)) return std::nullopt;
    if (!IsNone(ReadMember(*mediator, "parent"))) return std::nullopt;
    const Value layer = ReadMember(*mediator, "layer");
    if (IsNone(layer) || IsTrue(ReadMember(layer, "isSceneUI"))) return std::nullopt;
    Candidate candidate{*mediator, std::string(name)};
    const Value canvas = ReadMember(layer, "canvas");
    if (const Ref<Object>* object = canvas.ifObject()) {
        if (const Ref<Canvas> found = object->As<Canvas>()) candidate.sortingOrder = found->sortingOrder;
    }
    candidate.layerIndex = WholeOr(ReadMember(layer, "index"), 0);
    candidate.siblingIndex = rect.siblingIndex();
    return candidate;
}

// The canvas order decides first, then the layer, then the place among siblings: order 5, layer 1
// lies above order 3, layer 9. On a full tie neither is above the other, so TryCloseTopPanel keeps
// the one it met first.
bool IsAbove(const Candidate& candidate, const Candidate& other) {
    if (candidate.sortingOrder != other.sortingOrder) return candidate.sortingOrder > other.sortingOrder;
    if (candidate.layerIndex != other.layerIndex) return candidate.layerIndex > other.layerIndex;
    return candidate.siblingIndex > other.siblingIndex;
}

}  // namespace

Ref<GameplayKeyboardShortcuts> GameplayKeyboardShortcuts::instance() { return State().instance; }
std::span<const Ref<InputField>> GameplayKeyboardShortcuts::inputs() { return State().inputs; }
int64_t GameplayKeyboardShortcuts::blockedThroughFrame() { return State().blockedThroughFrame; }

// Forgets the component without destroying it. The cached type goes too, so that it is looked up
// again by name.
void GameplayKeyboardShortcuts::ResetState() {
    Shared& shared = State();
    shared.panelManagerType = nullptr;
    shared.instance = nullptr;
    shared.inputs.clear();
    shared.blockedThroughFrame = -1;
}

void GameplayKeyboardShortcuts::Install() {
    Shared& shared = State();
    // A second call does nothing while the first component lives, so two never answer the same
    // key.
    if (shared.instance) return;
    const Ref<SceneObject> object = SceneObject::Create("GameplayKeyboardShortcuts");
    KeepAcrossScenes(object);
    shared.instance = object->AddComponent<GameplayKeyboardShortcuts>();
    Log::Info("Keyboard shortcuts installed");
}

void GameplayKeyboardShortcuts::OnDisable() {
    // What this holds down would otherwise stay pressed for good.
    for (size_t index = 0; index < heldSkills.size(); ++index) ReleaseSkill(index);
    ReleaseJoystick();
}

void GameplayKeyboardShortcuts::OnDestroy() {
    // Only the current instance clears the slot; the end of an older component must not unhook a
    // newer one.
    if (State().instance == Ref<GameplayKeyboardShortcuts>(this)) State().instance = nullptr;
}

// Asks several sources, because none covers every way of typing: the screen keyboard on mobile,
// the selected object, an open composition, and the focus of the fields found by the last scan.
bool GameplayKeyboardShortcuts::IsTextInputActive() {
    if (Device::isMobile() && Input::screenKeyboardVisible()) return true;
    if (SelectedTextInput()) return true;
    if (!Input::composition().empty()) return true;
    for (const Ref<InputField>& field : State().inputs) {
        if (HasInputFocus(field)) return true;
    }
    return false;
}

bool GameplayKeyboardShortcuts::CanDispatchGameplay() {
    // The comparison is strict, so the blocked frame itself is still closed. Typing last seen in
    // frame 100 sets 101, and keys work again from frame 102.
    return Input::hasFocus() && !IsTextInputActive() && State().blockedThroughFrame < Time::frameCount();
}

void GameplayKeyboardShortcuts::OnUpdate() {
    const double now = Time::unscaledTime();
    if (now >= nextInputScan) {
        nextInputScan = now + kInputScanSeconds;
        RescanInputs();
    }
    const bool editing = IsTextInputActive();
    // Reaches one frame past the typing, so that the key press that ends it does not also fire a
    // shortcut.
    if (editing) State().blockedThroughFrame = Time::frameCount() + 1;
    // Runs before the focus test below, as does the movement: both must see a lost focus in order
    // to release what they hold.
    HandleCombatKeys(editing);
    if (Input::WentDown(PointerButton::Left)) CloseTipsOutside(Input::mousePosition());
    HandleMovement(editing);
    if (!Input::hasFocus()) return;
    HandleChatFocus(editing);
    HandlePanelKeys(editing);
}

// Presses a skill's button while its key is held and releases it afterwards, so the button sees a
// press as long as the key's. Item keys act once, when they go down. heldSkills must have at least
// as many entries as skillKeys, since both are read with the same index.
void GameplayKeyboardShortcuts::HandleCombatKeys(bool editing) {
    const auto wentDown = [](std::span<const Key> keys) {
        return std::ranges::any_of(keys, [](Key key) { return Input::WentDown(key); });
    };
    const bool anyHeld = std::ranges::any_of(heldSkills, [](const Ref<SceneObject>& held) { return bool(held); });
    // A held skill keeps the method going without a new key press, or its release would never be
    // noticed. Idle frames end here, before the costly HUD question.
    if (!anyHeld && !wentDown(skillKeys) && !wentDown(itemKeys)) return;

    const bool allowed = !editing && CanDispatchGameplay() && !ModifierHeld() && IsHudOpen();
    if (!allowed && !editing) {
        const auto first = std::ranges::find_if(skillKeys, [](Key key) { return Input::WentDown(key); });
        if (first != skillKeys.end()) LogBlocked(*first);
    }
    for (size_t index = 0; index < skillKeys.size(); ++index) {
        Ref<SceneObject>& held = heldSkills[index];
        if (held) {
            // Anything that ends the permission also ends the press: typing, a modifier key, a
            // closed HUD or lost focus. The skill then stays released until its key goes down
            // anew.
            if (!allowed || !Input::IsHeld(skillKeys[index]) || !held->activeInHierarchy()) ReleaseSkill(index);
        } else if (allowed && Input::WentDown(skillKeys[index])) {
            const std::span<const Ref<SceneObject>> triggers = SkillTriggers();
            // There may be fewer triggers than keys; a key beyond the last one does nothing.
            if (index < triggers.size() && triggers[index]) {
                held = triggers[index];
                PointerEvent down = Pointer(held);
                SendEvent(held, &IPressHandler::OnPointerDown, down);
            }
        }
    }
    if (!allowed) return;
    for (size_t slot = 0; slot < itemKeys.size(); ++slot) {
        if (Input::WentDown(itemKeys[slot]))
            CallLua("BottomMidMediator_Scene", "keyboardUseSlot", Value(int64_t(slot)));
    }
}

// Lists the active skill buttons in the order of the skill keys. The list is built at most once
// per frame, even when it comes out empty. The span points into the member list, so it must not be
// kept for a later frame, when a rebuild can invalidate it.
std::span<const Ref<SceneObject>> GameplayKeyboardShortcuts::SkillTriggers() {
    if (skillTriggersFrame_ == Time::frameCount()) return skillTriggers_;
    skillTriggersFrame_ = Time::frameCount();
    skillTriggers_.clear();
    const Ref<Transform> root = FindPath(SkillRoot);
    if (!root) return skillTriggers_;
    std::vector<Ref<SceneObject>> others;
    const auto visit = [&](auto& self, SceneObject& object) -> void {
        if (!object.activeInHierarchy()) return;
        for (Component* component : object.components()) {
            if (Type::Of(*component).name() != "SkillTrigger_Normal") continue;
            const SceneObject* greatGrandparent =
                object.parent() && object.parent()->parent() ? object.parent()->parent()->parent() : nullptr;
            // The object three levels up tells which icon a trigger belongs to. Icon 1 goes to the
            // front, icon 0 is left out, and the rest keep their hierarchy order: triggers met
            // under icons 0, 2, 1, 3 end up as 1, 2, 3.
            if (!greatGrandparent || greatGrandparent->name() == "Item_SkillIcon_0") continue;
            (greatGrandparent->name() == "Item_SkillIcon_1" ? skillTriggers_ : others).emplace_back(&object);
        }
        for (SceneObject* child : object.children()) self(self, *child);
    };
    for (SceneObject* child : root->sceneObject()->children()) visit(visit, *child);
    skillTriggers_.insert(skillTriggers_.end(), others.begin(), others.end());
    return skillTriggers_;
}

void GameplayKeyboardShortcuts::HandleMovement(bool editing) {
    const auto axis = [](Key plus, Key minus) {
        // Opposite keys held together cancel out: 1 - 1 = 0 leaves the direction still.
        return static_cast<float>(Input::IsHeld(plus)) - static_cast<float>(Input::IsHeld(minus));
    };
    const Vector2 direction(axis(Key::Right, Key::Left), axis(Key::Up, Key::Down));
    const bool groundPossible = !Device::isMobile() && Input::IsHeld(PointerButton::Left);
    // Letting go of the mouse button ends the walk; the next press must be judged afresh by Walk.
    if (!groundPossible) groundPress = false;
    const bool still = direction.x == 0 && direction.y == 0;
    // A held joystick keeps the method going even with no key down, because it still has to be
    // released.
    if (still && !heldJoystick && !groundPossible) return;

    const bool allowed = !editing && CanDispatchGameplay() && IsHudOpen();
    if (!allowed) {
        ReleaseJoystick();
        return;
    }
    // When the joystick was hidden while a direction is held, it is released here and Steer looks
    // for an active one in the same frame.
    if (still || (heldJoystick && !heldJoystick->activeInHierarchy())) ReleaseJoystick();
    Steer(direction);
    if (groundPossible) Walk();
}

void GameplayKeyboardShortcuts::ReleaseSkill(size_t index) {
    // The slot is emptied before the event goes out, so a handler that leads back here, such as by
    // disabling this component, cannot release the button twice. An empty slot sends nothing.
    const Ref<SceneObject> button = std::exchange(heldSkills[index], nullptr);
    PointerEvent up = Pointer(button);
    SendRelease(button, up);
}

void GameplayKeyboardShortcuts::ReleaseJoystick() {
    const Ref<SceneObject> joystick = std::exchange(heldJoystick, nullptr);
    // The release is reported at the press position, not where the last drag ended.
    PointerEvent up = JoystickPointer(joystickPress, joystickPress);
    SendRelease(joystick, up);
}

// One time limit serves blocked keys and Lua failures alike, so a message of either kind silences
// both for five seconds. Asking uses up the turn, so call it only when about to log.
bool GameplayKeyboardShortcuts::MayLog() {
    const double now = Time::unscaledTime();
    if (now < nextErrorLog) return false;
    nextErrorLog = now + kLogSeconds;
    return true;
}

void GameplayKeyboardShortcuts::Steer(Vector2 direction) {
    if (direction.x == 0 && direction.y == 0) return;
    if (!heldJoystick) {
        // The press and the first drag fall in different frames. If no joystick is found, nothing
        // is held and the search repeats while the direction lasts.
        PressJoystick();
        return;
    }
    // Normalized so that a diagonal reaches no further than a straight push: (1, 1) becomes about
    // (0.71, 0.71).
    const Vector2 unit = Normalized(direction);
    PointerEvent drag =
        JoystickPointer(joystickPress + unit * (static_cast<float>(Screen::height()) * kJoystickReach), joystickPress);
    SendEvent(heldJoystick, &IDragHandler::OnDrag, drag);
}

void GameplayKeyboardShortcuts::PressJoystick() {
    for (const Ref<Behaviour>& candidate : AllActiveComponents<Behaviour>()) {
        if (!candidate || !candidate->enabled()) continue;
        if (Type::Of(*candidate).name().find("FlexJoystick") == std::string::npos) continue;
        const Ref<RectTransform> rect = candidate->transform().As<RectTransform>();
        if (!rect) continue;
        const std::array<Vector3, 4> corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre whatever the pivot.
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const Ref<Canvas> canvas = candidate->sceneObject()->GetComponentInParent<Canvas>();
        // An overlay canvas has its world corners in screen pixels already; other canvases need
        // their camera to convert the centre.
        const Ref<Camera> camera =
            canvas && canvas->renderMode() != RenderMode::Overlay ? canvas->worldCamera() : Ref<Camera>();
        joystickPress = camera ? camera->WorldToScreenPoint(centre).xy() : centre.xy();
        heldJoystick = candidate->sceneObject();
        PointerEvent down = JoystickPointer(joystickPress, joystickPress);
        SendEvent(heldJoystick, &IPressHandler::OnPointerDown, down);
        return;
    }
}

void GameplayKeyboardShortcuts::Walk() {
    // Decided once, when the button goes down, so a drag that starts on the interface never walks,
    // even after it leaves it. A press that begins while movement is blocked is not taken up later
    // either.
    if (Input::WentDown(PointerButton::Left)) groundPress = !PointerOnUi();
    if (!groundPress) return;
    const double now = Time::unscaledTime();
    if (now < nextGoto) return;
    // While the button is held, the target is renewed at most four times a second. The wait starts
    // even when no ground point is found.
    nextGoto = now + kGotoSeconds;
    if (const std::optional<Vector3> point = GroundPoint()) WalkTo(*point);
}

void GameplayKeyboardShortcuts::HandleChatFocus(bool editing) {
    // Starts in the frame after the chat key, to give the panel time to open, and gives up after
    // two seconds.
    if (!(chatFocusUntil > Time::unscaledTime()) || Time::frameCount() <= chatOpenFrame) return;
    if (editing) {
        // Typing has begun, so the focus has arrived; asking further would pull it back from
        // wherever the player moves it next.
        chatFocusUntil = 0;
    } else if (IsPanelOpen("ChatPanel_Left")) {
        CallLua("ChatMediator_Common", "keyboardFocus", Value(0));
    }
}

void GameplayKeyboardShortcuts::HandlePanelKeys(bool editing) {
    // One key per frame is handled: when two go down together, the one earlier in keys wins.
    // actions must run parallel to keys, as the position found here indexes it.
    const auto pressed = std::ranges::find_if(keys, [](Key key) { return Input::WentDown(key); });
    if (pressed == keys.end()) return;
    const Key key = *pressed;
    const std::string_view action = actions[pressed - keys.begin()];
    // The regular scan may be a quarter of a second behind. A field that has just opened must be
    // seen before the key is taken as a shortcut.
    RescanInputs();
    if (editing || IsTextInputActive()) {
        LogBlocked(key);
        State().blockedThroughFrame = Time::frameCount() + 1;
        // The chat key is the one that still has an effect while typing: it submits the text.
        if (action == "chat") SubmitChatOnly();
        return;
    }
    if (!CanDispatchGameplay() || !IsHudOpen()) {
        LogBlocked(key);
        return;
    }
    const KeyModifiers held = Input::modifiers();
    if (held.control || held.alt || held.meta) return;
    if (action == "escape") {
        TryCloseTopPanel();
    } else {
        CallLua("mainicon_entry_config", "keyboardAction", Value(action));
    }
    if (action == "chat") {
        chatOpenFrame = Time::frameCount();
        chatFocusUntil = Time::unscaledTime() + kChatFocusSeconds;
    }
}

bool GameplayKeyboardShortcuts::TryCloseTopPanel() {
    if (!CanDispatchGameplay() || !IsHudOpen()) return false;
    std::optional<Candidate> top;
    for (const Ref<RectTransform>& rect : AllObjects<RectTransform>()) {
        // Objects that belong to no scene are passed over, as they are not shown panels.
        if (!rect || !rect->sceneObject()->scene()) continue;
        if (rect->sceneObject()->name().find("Panel") == std::string::npos) continue;
        std::optional<Candidate> candidate = CandidateOf(*rect);
        if (candidate && (!top || IsAbove(*candidate, *top))) top = std::move(candidate);
    }
    if (!top) return false;
    // The panel gets the chance to step back by itself. Only when TryReturn is missing or does not
    // return true is it closed; either way the key counts as used.
    const std::optional<Value> returned = CallMethod(top->mediator, "TryReturn");
    if (returned && IsTrue(*returned)) return true;
    ClosePanel(top->name);
    return true;
}

// Closes the open tips unless the position lies on something in their layer. Returns false when
// there was nothing to close or the press fell inside; without an event system no hit can be
// tested, and the tips close.
bool GameplayKeyboardShortcuts::CloseTipsOutside(Vector2 position) {
    const Ref<Transform> layer = FindPath(FreeLayer);
    if (!layer) return false;
    std::vector<std::string>& tips = State().openTips;
    tips.clear();
    for (SceneObject* child : layer->sceneObject()->children()) {
        if (child->activeInHierarchy() && child->name().starts_with("TipPanel_")) {
            tips.emplace_back(WithoutClone(child->name()));
        }
    }
    if (tips.empty()) return false;
    if (const Ref<EventSystem> events = EventSystem::current()) {
        std::vector<RaycastHit>& hits = State().uiHits;
        events->RaycastAll(position, hits);
        for (const RaycastHit& hit : hits) {
            if (hit.sceneObject && IsWithin(hit.sceneObject, layer)) return false;
        }
    }
    // Tests that the panel manager could be called, not what it answered.
    if (!InvokePanelManager("IsPanelOpen", tips.front())) return false;
    // A close may run game code that changes the layer: the names were taken first.
    const std::vector<std::string> closing = tips;
    for (const std::string& name : closing) ClosePanel(name);
    return true;
}

// Loads the module through Lua's own require, which gives back the loaded table when there is one,
// and calls the function with a single argument. A closed Lua state is passed over silently; a
// missing module, a missing function or an error in the call ends in a warning, so a failing
// script does not stop the frame's other input.
void GameplayKeyboardShortcuts::CallLua(std::string_view module, std::string_view method, const Value& argument) {
    const std::shared_ptr<LuaState> lua = keln::LuaManager::luaState();
    if (!lua || !lua->isOpen()) return;
    try {
        LuaFunction require = lua->globals().GetFunction("require");
        if (!require) throw InvalidOperationError("Lua has no require");
        const Value name[] = {Value(module)};
        LuaTable table = LuaTable::From(require.Invoke(name));
        require.Release();
        if (!table) {
            if (MayLog()) Log::Warning(fmt::format("Keyboard shortcut: Lua module {} missing", module));
            return;
        }
        LuaFunction function = table.GetFunction(method);
        table.Release();
        if (!function) {
            if (MayLog()) Log::Warning(fmt::format("Keyboard shortcut: {}.{} missing", module, method));
            return;
        }
        const Value arguments[] = {argument};
        function.Invoke(arguments);
    } catch (const std::exception& failure) {
        if (MayLog()) Log::Warning(std::string("Keyboard shortcut: ") + failure.what());
    }
}

void GameplayKeyboardShortcuts::SubmitChatOnly() {
    // While a composition is open, the key serves to confirm it, and the text is not finished yet.
    if (!Input::composition().empty()) return;
    const Ref<Behaviour> input = SelectedTextInput();
    if (!input) return;
    // Only a field below an object named "ChatPanel..." submits, so the key does nothing in other
    // text fields. The field's instance id tells Lua which one is meant.
    for (SceneObject* walk = input->sceneObject().get(); walk; walk = walk->parent()) {
        if (walk->name().starts_with("ChatPanel")) {
            CallLua("ChatMediator_Common", "keyboardSubmit", Value(input->sceneObject()->instanceId()));
            return;
        }
    }
}

void GameplayKeyboardShortcuts::LogBlocked(Key key) {
    // Asked first, so that a key pressed again and again does not gather all this state for
    // nothing.
    if (!MayLog()) return;
    std::string focusedInputs;
    for (const Ref<InputField>& field : State().inputs) {
        if (HasInputFocus(field)) focusedInputs += field->sceneObject()->name() + " ";
    }
    const Ref<EventSystem> events = EventSystem::current();
    const Ref<SceneObject> selected = events ? events->selected() : nullptr;
    // The key and the composition could spell out a masked text, so both become "-" while one is
    // being typed.
    const bool secret = TypingSecret();
    Log::Info(fmt::format(
        "Keyboard shortcut {} ignored: focused={} focusedInputs={} textInput={} selected={} ime='{}' softKeyboard={} "
        "blockedUntilFrame={} hud={} panelManager={}",
        secret ? std::string_view("-") : platform::ToString(key), TrueFalse(Input::hasFocus()), focusedInputs,
        TrueFalse(IsTextInputActive()), selected ? selected->name() : std::string("-"),
        secret ? std::string("-") : Input::composition(), TrueFalse(Input::screenKeyboardVisible()),
        State().blockedThroughFrame, TrueFalse(IsHudOpen()), TrueFalse(State().panelManagerType != nullptr)));
}

}  // namespace shell
