// A game's entry module: "Start" records the arguments it was given and runs a routine whose waits the start-up road
// must not honour.

#include <string>

#include "framework/assets/startup/game_arguments.h"
#include "platform/core/error.h"
#include "platform/core/routine.h"
#include "platform/modules/module_entry.h"
#include "platform/reflect/value.h"

using namespace platform;

namespace {

int32_t steps = 0;
std::string given;

Routine Play(int32_t frames) {
    for (int32_t frame = 0; frame < frames; ++frame) {
        ++steps;
        co_yield Wait::Seconds(1000);
    }
    ++steps;
}

/// What the game saw of its arguments: the entrance and the start-up object's name.
Routine Start(const keln::GameArguments& args) {
    given = args.entrance + "@" + (args.root ? args.root->name() : std::string("none"));
    return Play(3);
}

}  // namespace

KELN_MODULE(module) {
    RegisterStatic(module, "main.GameActivity")
        .StaticMethod("Start", &Start)
        .StaticMethod("steps", [] { return steps; })
        .StaticMethod("given", [] { return given; });
    RegisterStatic(module, "main.Startless").StaticMethod("Begin", &Start).StaticMethod("Start", [] {
        return Play(1);
    });
    RegisterStatic(module, "main.NoRoutine").StaticMethod("Start", [](Value) { return 5; });
    RegisterStatic(module, "main.NullRoutine").StaticMethod("Start", [](Value) { return Value(); });
    RegisterStatic(module, "main.Throwing").StaticMethod("Start", [](Value) -> Routine {
        throw InvalidOperationError("no world to start");
    });
}
