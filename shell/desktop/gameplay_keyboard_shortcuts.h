#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/controls/input_field.h"
#include "platform/input/key.h"
#include "platform/reflect/value.h"
#include "platform/scene/behaviour.h"

namespace shell {

using namespace platform;

/// Lets a keyboard and mouse drive the game's touch screens: letter keys open panels, Escape closes the top one, the
/// digits hold skill buttons, Q to R use item slots, the arrows steer the on-screen joystick, a held left button on
/// the ground walks there and a click outside the open tips closes them. Every action is a call into the game's own
/// Lua modules and code-module types, or a synthetic pointer event on its touch buttons. While the player types,
/// gameplay keys are ignored. One instance lives on its own object for the whole process. Main thread only.
class GameplayKeyboardShortcuts final : public Behaviour {
public:
    /// The panel keys and their actions, side by side. The first key that goes down in a frame is handled; one a
    /// frame.
    static constexpr std::array<Key, 14> keys = {Key::I, Key::V,      Key::C,           Key::G,     Key::F,
                                                 Key::P, Key::T,      Key::M,           Key::Tab,   Key::K,
                                                 Key::U, Key::Return, Key::KeypadEnter, Key::Escape};
    static constexpr std::array<std::string_view, 14> actions = {"bag",      "bag",     "character", "guild", "friend",
                                                                 "team",     "mission", "map",       "map",   "skill",
                                                                 "settings", "chat",    "chat",      "escape"};
    /// Skill buttons 1 to 10.
    static constexpr std::array<Key, 10> skillKeys = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                                                      Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9, Key::Digit0};
    /// Item slots 0 to 3.
    static constexpr std::array<Key, 4> itemKeys = {Key::Q, Key::W, Key::E, Key::R};
    static constexpr std::string_view SkillRoot = "UIRoot/Group_UI/Bottom/BottomRightlPanel_Scene/content/sub_0";
    static constexpr std::string_view FreeLayer = "UIRoot/Group_UI/Free";
    /// The pointer id of the joystick's synthetic events.
    static constexpr int32_t kJoystickPointer = 77;

    /// The live one, or none.
    static Ref<GameplayKeyboardShortcuts> instance();
    /// The text fields found by the last scan.
    static std::span<const Ref<InputField>> inputs();
    /// The last frame in which gameplay keys are blocked; -1 at start.
    static int64_t blockedThroughFrame();

    /// At the engine's registration of its subsystems: forgets the panel manager, the instance and the fields.
    static void ResetState();
    /// After the first scene: creates the object and the component, once.
    static void Install();

    /// The on-screen keyboard shows (on a phone), a text input is selected, an input method is composing, or a field
    /// of the last scan has the focus.
    static bool IsTextInputActive();
    /// The window has the focus, nobody types, and the block has run out.
    static bool CanDispatchGameplay();
    /// Escape's action: asks the topmost open panel to go back, or closes it. False when there is none.
    static bool TryCloseTopPanel();
    /// Closes every open tip when a press at this screen position falls outside them.
    static bool CloseTipsOutside(Vector2 position);

    double nextInputScan = 0;
    /// Diagnostic lines wait until then.
    double nextErrorLog = 0;
    double chatFocusUntil = 0;
    int64_t chatOpenFrame = 0;
    std::array<Ref<SceneObject>, 10> heldSkills;
    Ref<SceneObject> heldJoystick;
    Vector2 joystickPress;
    /// The left press began outside the UI.
    bool groundPress = false;
    double nextGoto = 0;

private:
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void HandleCombatKeys(bool editing);
    void HandleMovement(bool editing);
    void HandleChatFocus(bool editing);
    void HandlePanelKeys(bool editing);

    void ReleaseSkill(size_t index);
    void ReleaseJoystick();
    /// Whether a diagnostic line may be written now; if so, the next waits 5 s.
    bool MayLog();
    void PressJoystick();
    void Steer(Vector2 direction);
    void Walk();
    void LogBlocked(Key key);
    void CallLua(std::string_view module, std::string_view method, const Value& argument);
    void SubmitChatOnly();
    /// The skill buttons, built at most once a frame.
    std::span<const Ref<SceneObject>> SkillTriggers();

    std::vector<Ref<SceneObject>> skillTriggers_;
    int64_t skillTriggersFrame_ = -1;
};

}  // namespace shell
