// The sample game's code module "hotfix", built once for each release: SAMPLE_VERSION says which. Its entry shows the
// release's card on the first scene's screen and starts the game's scripts. A package made for a run without a window
// sets `configData` to {"quitAfterFrames": N}: the game then ends itself N frames after its entry, so that the run's
// length follows the road and not a guessed number of frames. With {"visit": "name"} as well, the scripts' `Main.visit`
// plays that visit: it opens one screen, drives it as a player would, and ends the run itself when the screen is
// ready to be seen. The visit "longplay" is played {"rounds": N} times in the one launch, the scripts reloaded after
// each round.

#include <fmt/format.h>

#include "framework/assets/lua/lua_manager.h"
#include "framework/assets/startup/game_arguments.h"
#include "platform/content/resources.h"
#include "platform/controls/image.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/graphics/sprite.h"
#include "platform/json/json.h"
#include "platform/modules/module_entry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "sample/yard.h"

using namespace platform;

namespace {

/// Set by the scripts when the visit being played has reached what it shows.
bool visitEnded = false;

/// The first scene's picture that says which release runs.
void ShowVersion(const Ref<SceneObject>& root) {
    if (!root) throw InvalidOperationError("the start-up arguments name no start-up object");
    const Ref<Transform> screen = root->transform()->Find("Screen");
    if (!screen) throw MissingObjectError("the first scene has no \"Screen\"");
    screen->sceneObject()->GetComponent<Image>()->setSprite(
        Resources::Load<Sprite>(fmt::format("art/version_{}.png", SAMPLE_VERSION)));
    screen->sceneObject()->SetActive(true);
}

/// One visit of the scripts, until they end it.
Routine PlayVisit(std::string visit) {
    visitEnded = false;
    keln::LuaManager::Call("Main", "visit", Value(visit));
    while (!visitEnded) co_yield Wait::Frame();
}

/// The long session: each round is played by the scripts, which are then thrown away and started afresh, and the
/// new ones log what is alive once the round's objects have been destroyed and freed (at the end of a frame).
Routine LongPlay(int32_t rounds) {
    for (int32_t round = 1; round <= rounds; ++round) {
        co_await PlayVisit("longplay");
        co_await keln::LuaManager::Reload();
        co_await keln::LuaManager::Start();
        co_yield Wait::Frame();
        co_yield Wait::Frame();
        keln::LuaManager::Call("visit_longplay", "count", Value(round));
    }
}

Routine Play(keln::GameArguments args) {
    ShowVersion(args.root);
    keln::LuaManager::Init();
    co_await keln::LuaManager::LoadFile();
    co_await keln::LuaManager::Start();
    Log::Info(fmt::format("sample: version {} runs", SAMPLE_VERSION));
    const Json config = Json::TryParse(args.configData);
    int32_t quitAfter = config["quitAfterFrames"].AsInt32(-1);
    if (const std::string visit = config["visit"].AsText(); visit == "longplay") {
        co_await LongPlay(config["rounds"].AsInt32(6));
        quitAfter = 2;
    } else if (!visit.empty()) {
        co_await PlayVisit(visit);
        // The scripts' last lines reach the log at the end of a tick: give them two.
        quitAfter = 2;
    }
    // A player's launch goes on to the login screen; a run that ends itself only checks the road.
    if (quitAfter < 0) {
        keln::LuaManager::Call("Main", "start");
        co_return;
    }
    for (int32_t frame = 0; frame < quitAfter; ++frame) co_yield Wait::Frame();
    Engine::RequestQuit();
}

Routine Start(const keln::GameArguments& args) { return Play(args); }

}  // namespace

KELN_MODULE(module) {
    RegisterStatic(module, "main.GameActivity")
        .StaticMethod("Start", &Start)
        .StaticMethod("version", [] { return SAMPLE_VERSION; })
        .StaticMethod("EndVisit", [] { visitEnded = true; });
    yard::Register(module);
}
