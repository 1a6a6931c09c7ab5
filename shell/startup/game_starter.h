#pragma once

#include <memory>
#include <string>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/startup/game_arguments.h"
#include "framework/foundation/math/hash_code.h"
#include "platform/core/routine.h"
#include "platform/scene/behaviour.h"
#include "shell/startup/a_stepper.h"

namespace keln {
class Asset;
}

namespace shell {

/// The first scene's start-up component: when it wakes it starts the framework's ahead-of-time services, runs the
/// code-module loader and hands control to the game's entry, "Start" of the type `args.activity` in the code module
/// "hotfix", whose routine it steps to its end. Its object then lives for the process. Main thread only.
///
/// Each routine steps the ones it runs once per own step, and what they yield is not waited for: they poll their
/// own work. A failed loader task leaves start-up where it is; a missing entry ends it with an exception, which the
/// routine scheduler logs.
class GameStarter : public platform::Behaviour {
public:
    keln::GameArguments args;
    /// The path, inside the loading bar's template, of the child whose float value field shows the progress; empty
    /// for the template's root.
    std::string hotfixBar = "sub_0/bar";
    /// The loading bar's template; empty for no bar.
    std::string hotfixPrefab;
    /// The manual step gate, or none.
    platform::Ref<AStepper> stepper;

    /// The catalogue sheets' reservation callback: makes both maps hold `size` entries without growing.
    static void reserve_map(keln::AssetSheet::IdMap& a, keln::AssetSheet::GuidMap& b, int32_t size);

protected:
    void OnWake() override;

private:
    platform::Routine start_game();
    platform::Routine start_aot();
    platform::Routine load_hotfix();
    platform::Routine start_hotfix();
};

}  // namespace shell
