/*
 * Publishes the keyboard shortcut component to the reflection module and ties its start to the
 * engine's. The key and action tables and the scanned fields are exposed through lambdas that
 * build a fresh vector on each read, so changing a result leaves the component's own data alone.
 * The two engine hooks hold plain static functions, so they need no live instance.
 */
#include "shell/register_types.h"

#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/engine.h"
#include "shell/desktop/gameplay_keyboard_shortcuts.h"

namespace keln {

void RegisterShellDesktopTypes(Module& module) {
    using shell::GameplayKeyboardShortcuts;
    RegisterClass<GameplayKeyboardShortcuts, Behaviour>(module, "GameplayKeyboardShortcuts")
        .StaticField("SkillRoot", &GameplayKeyboardShortcuts::SkillRoot)
        .StaticField("FreeLayer", &GameplayKeyboardShortcuts::FreeLayer)
        .StaticProperty("keys",
                        [] {
                            std::vector<std::string> names;
                            // Keeps the table's order, since a key and its action are matched by
                            // index: entry 3 is G here and "guild" in `actions`.
                            for (const Key key : GameplayKeyboardShortcuts::keys) names.emplace_back(ToString(key));
                            return names;
                        })
        .StaticProperty("actions",
                        [] {
                            const auto& actions = GameplayKeyboardShortcuts::actions;
                            return std::vector<std::string>(actions.begin(), actions.end());
                        })
        .StaticProperty("instance", &GameplayKeyboardShortcuts::instance)
        .StaticProperty("blockedThroughFrame", &GameplayKeyboardShortcuts::blockedThroughFrame)
        .StaticProperty("inputs",
                        [] {
                            const auto inputs = GameplayKeyboardShortcuts::inputs();
                            // The span only views the fields of the last scan; the copy holds its
                            // own references, so a later scan does not change a list already
                            // handed out.
                            return std::vector<Ref<InputField>>(inputs.begin(), inputs.end());
                        })
        .StaticMethod("IsTextInputActive", &GameplayKeyboardShortcuts::IsTextInputActive)
        .StaticMethod("CanDispatchGameplay", &GameplayKeyboardShortcuts::CanDispatchGameplay)
        .StaticMethod("TryCloseTopPanel", &GameplayKeyboardShortcuts::TryCloseTopPanel)
        .StaticMethod("CloseTipsOutside", &GameplayKeyboardShortcuts::CloseTipsOutside);
    Engine::Hook(Engine::StartHook::SubsystemRegistration).AddListener(&GameplayKeyboardShortcuts::ResetState);
    Engine::Hook(Engine::StartHook::AfterFirstScene).AddListener(&GameplayKeyboardShortcuts::Install);
}

}  // namespace keln
