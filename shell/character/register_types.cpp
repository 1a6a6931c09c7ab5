/*
 * Publishes the character classes to the reflection module, so that their fields, properties and
 * methods can be reached by name. RegisterShellCharacterTypes is the way in and runs one helper
 * for each group of types. The name strings are independent of the C++ identifiers: renaming a
 * member leaves its string as it was, and changing a string breaks whatever looks it up.
 */
#include "shell/register_types.h"

#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "shell/character/cape_cloth.h"
#include "shell/character/fx_library.h"
#include "shell/character/native_animation_player.h"
#include "shell/character/preview_cycles.h"
#include "shell/character/terrain_tiles.h"

namespace keln {
namespace {

using namespace shell;

// The entry records come first, then the library whose lists hold them; the animation player's
// Track, Clip and Source follow the same order, elements before holders.
void RegisterFxLibrary(Module& module) {
    RegisterClass<GVFxLibrary::JsonEntry>(module, "managed.grimvale.GVFxLibrary.JsonEntry")
        .Constructor<>()
        .Field("name", &GVFxLibrary::JsonEntry::name)
        .Field("asset", &GVFxLibrary::JsonEntry::asset);
    RegisterClass<GVFxLibrary::TextureEntry>(module, "managed.grimvale.GVFxLibrary.TextureEntry")
        .Constructor<>()
        .Field("name", &GVFxLibrary::TextureEntry::name)
        .Field("asset", &GVFxLibrary::TextureEntry::asset);
    RegisterClass<GVFxLibrary::SoundEntry>(module, "managed.grimvale.GVFxLibrary.SoundEntry")
        .Constructor<>()
        .Field("name", &GVFxLibrary::SoundEntry::name)
        .Field("asset", &GVFxLibrary::SoundEntry::asset);
    // Only the lists are published, not the maps built from them. A change made to a list through
    // reflection after the first look-up therefore does not alter what Json, Texture or Sound
    // find.
    RegisterClass<GVFxLibrary, DataObject>(module, "managed.grimvale.GVFxLibrary")
        .Field("jsons", &GVFxLibrary::jsons)
        .Field("textures", &GVFxLibrary::textures)
        .Field("sounds", &GVFxLibrary::sounds)
        .StaticProperty("Instance", &GVFxLibrary::Instance)
        .StaticMethod("Json", &GVFxLibrary::Json)
        .StaticMethod("Texture", &GVFxLibrary::Texture)
        .StaticMethod("Sound", &GVFxLibrary::Sound)
        .StaticMethod("PlaySound", [](const std::string& name, Vector3 position, std::optional<float> volume) {
            // A pointer to PlaySound would lose its default argument, so the lambda takes an
            // optional volume and fills it in. The 0.7 repeats the default in the class
            // declaration, and the two must be changed together.
            GVFxLibrary::PlaySound(name, position, volume.value_or(0.7f));
        });
}

void RegisterCape(Module& module) {
    // Every field here is marked kTransient, as the cloth is built at run time by Configure. The
    // particles property returns a copy of the positions, so editing the result does not move the
    // cloth. The static fields can be bound by address because static constexpr members are
    // implicitly inline and need no separate definition.
    RegisterClass<GVCapeCloth, Behaviour>(module, "GVCapeCloth")
        .Field("frame", &GVCapeCloth::frame, kTransient)
        .Field("anchor", &GVCapeCloth::anchor, kTransient)
        .Field("capsuleLow", &GVCapeCloth::capsuleLow, kTransient)
        .Field("capsuleHigh", &GVCapeCloth::capsuleHigh, kTransient)
        .Field("capsuleRadius", &GVCapeCloth::capsuleRadius, kTransient)
        .Field("backLimitZ", &GVCapeCloth::backLimitZ, kTransient)
        .Field("floorY", &GVCapeCloth::floorY, kTransient)
        .Field("backClampBelowY", &GVCapeCloth::backClampBelowY, kTransient)
        .Field("mesh", &GVCapeCloth::mesh, kTransient)
        .Field("accumulator", &GVCapeCloth::accumulator, kTransient)
        .Field("flutterTime", &GVCapeCloth::flutterTime, kTransient)
        .Property("particles", [](const GVCapeCloth& cloth) { return cloth.position; })
        .Method("Configure",
                [](GVCapeCloth& cloth, Ref<Mesh> mesh, const std::vector<Vector3>& vertices,
                   const std::vector<int32_t>& triangles, Ref<Transform> frame, Ref<Transform> anchor,
                   Ref<Transform> low, Ref<Transform> high, float radius, float backLimitZ) {
                    // Configure takes spans, which own nothing; the lambda takes vectors, which
                    // convert to spans and stay alive for the length of this call.
                    cloth.Configure(mesh, vertices, triangles, frame, anchor, low, high, radius, backLimitZ);
                })
        .Method("PinEveryPiece", &GVCapeCloth::PinEveryPiece)
        .Method("WriteMesh", &GVCapeCloth::WriteMesh)
        .StaticField("PinBand", &GVCapeCloth::PinBand)
        .StaticField("Gravity", &GVCapeCloth::Gravity)
        .StaticField("Damping", &GVCapeCloth::Damping)
        .StaticField("Iterations", &GVCapeCloth::Iterations)
        .StaticField("Step", &GVCapeCloth::Step)
        .StaticField("WindPerSpeed", &GVCapeCloth::WindPerSpeed)
        .StaticField("MaxWind", &GVCapeCloth::MaxWind);
}

// The alias shortens the C++ side only; the registered names spell out the full class name, with a
// dot before a nested type.
void RegisterAnimationPlayer(Module& module) {
    using Player = GVNativeAnimationPlayer;
    RegisterClass<Player::Track>(module, "GVNativeAnimationPlayer.Track")
        .Constructor<>()
        .Field("index", &Player::Track::index)
        .Field("positions", &Player::Track::positions)
        .Field("rotations", &Player::Track::rotations);
    RegisterClass<Player::Clip>(module, "GVNativeAnimationPlayer.Clip")
        .Constructor<>()
        .Field("name", &Player::Clip::name)
        .Field("action", &Player::Clip::action)
        .Field("fps", &Player::Clip::fps)
        .Field("frameCount", &Player::Clip::frameCount)
        .Field("lockPositions", &Player::Clip::lockPositions)
        .Field("loop", &Player::Clip::loop)
        .Field("pcSkillIds", &Player::Clip::pcSkillIds)
        .Field("tracks", &Player::Clip::tracks);
    RegisterClass<Player::Source>(module, "GVNativeAnimationPlayer.Source")
        .Constructor<>()
        .Field("clips", &Player::Source::clips);
    // animationData and bones are not transient, since OnWake reads them to load the clips.
    // startedAt is, since Play sets it anew. Writing startedAt moves the playback: setting it back
    // by 1 s takes a 30 fps clip 30 frames further at the next update. The parsed source and the
    // current index are not published.
    RegisterClass<Player, Behaviour>(module, "GVNativeAnimationPlayer")
        .Field("animationData", &Player::animationData)
        .Field("bones", &Player::bones)
        .Field("startedAt", &Player::startedAt, kTransient)
        .Method("Configure", &Player::Configure)
        .Method("Play", &Player::Play)
        .Method("HasClip", &Player::HasClip)
        .Method("FrameCount", &Player::FrameCount)
        .Method("DurationSeconds", &Player::DurationSeconds)
        .Method("AddClips", &Player::AddClips)
        .Method("TryGetPcSkillClipName", &Player::TryGetPcSkillClipName)
        .Method("TryPlayPcSkill", &Player::TryPlayPcSkill);
}

void RegisterScenePieces(Module& module) {
    // The transient fields are the ones OnEnable sets; the rest are settings. A changed duration
    // counts from the next time its action starts, because stateEndsAt is worked out at the
    // switch: raising standSeconds from 3 to 5 during "Stand" still ends that turn after 3 s.
    RegisterClass<GVNativeAnimationCycle, Behaviour>(module, "GVNativeAnimationCycle")
        .Field("autoCycle", &GVNativeAnimationCycle::autoCycle)
        .Field("standSeconds", &GVNativeAnimationCycle::standSeconds)
        .Field("runSeconds", &GVNativeAnimationCycle::runSeconds)
        .Field("attackSeconds", &GVNativeAnimationCycle::attackSeconds)
        .Field("activeAction", &GVNativeAnimationCycle::activeAction)
        .Field("player", &GVNativeAnimationCycle::player, kTransient)
        .Field("currentState", &GVNativeAnimationCycle::currentState, kTransient)
        .Field("stateEndsAt", &GVNativeAnimationCycle::stateEndsAt, kTransient);
    // Has no activeAction, as this cycle passes the action straight to the animator without
    // storing it.
    RegisterClass<RXPrototypeAnimatorCycle, Behaviour>(module, "RXPrototypeAnimatorCycle")
        .Field("autoCycle", &RXPrototypeAnimatorCycle::autoCycle)
        .Field("standSeconds", &RXPrototypeAnimatorCycle::standSeconds)
        .Field("runSeconds", &RXPrototypeAnimatorCycle::runSeconds)
        .Field("attackSeconds", &RXPrototypeAnimatorCycle::attackSeconds)
        .Field("animator", &RXPrototypeAnimatorCycle::animator, kTransient)
        .Field("currentState", &RXPrototypeAnimatorCycle::currentState, kTransient)
        .Field("stateEndsAt", &RXPrototypeAnimatorCycle::stateEndsAt, kTransient);
    // OnStart is the only reader of these fields, so writing them later does not reach the
    // animation states. After a random draw, speed reads back as the last value drawn, not the one
    // that was set.
    RegisterClass<sceneBuildAnimController, Behaviour>(module, "sceneBuildAnimController")
        .Field("anim", &sceneBuildAnimController::anim)
        .Field("isLoop", &sceneBuildAnimController::isLoop)
        .Field("speed", &sceneBuildAnimController::speed)
        .Field("isRandomSpeed", &sceneBuildAnimController::isRandomSpeed)
        .Field("RandomRange", &sceneBuildAnimController::RandomRange);
    RegisterClass<R7NNoMeshParentMapOBJMark, Component>(module, "R7NNoMeshParentMapOBJMark")
        .Field("OnlyName", &R7NNoMeshParentMapOBJMark::OnlyName);
    // The strings repeat the member names letter for letter, brushIndes included, and a look-up
    // needs that same spelling.
    RegisterClass<R7NTerrainTileBase, Component>(module, "R7NTerrainTileBase")
        .Field("MapName", &R7NTerrainTileBase::MapName)
        .Field("PosX", &R7NTerrainTileBase::PosX)
        .Field("PosY", &R7NTerrainTileBase::PosY)
        .Field("Brushs", &R7NTerrainTileBase::Brushs)
        .Field("Controls", &R7NTerrainTileBase::Controls)
        .Field("brushIndes", &R7NTerrainTileBase::brushIndes)
        .Field("MeshR", &R7NTerrainTileBase::MeshR)
        .Method("RTLPowerChange", &R7NTerrainTileBase::RTLPowerChange);
    using Main = R7NTerrainTileMain;
    // Leading underscores are part of the registered names, so _Speed and _Speed2 are looked up
    // with them.
    RegisterClass<Main, Component>(module, "R7NTerrainTileMain")
        .Field("tileBs", &Main::tileBs)
        .Field("_brushs", &Main::_brushs)
        .Field("_controls", &Main::_controls)
        .Field("BrushScales", &Main::BrushScales)
        .Field("GrassCfg", &Main::GrassCfg)
        .Field("SafeRoof", &Main::SafeRoof)
        .Field("Light1", &Main::Light1)
        .Field("Light2", &Main::Light2)
        .Field("waterIdx", &Main::waterIdx)
        .Field("_Amplitude", &Main::_Amplitude)
        .Field("_AngularVelocity", &Main::_AngularVelocity)
        .Field("_Speed", &Main::_Speed)
        .Field("_Speed2", &Main::_Speed2)
        .Field("Light_power", &Main::Light_power)
        .Field("Light_speed1", &Main::Light_speed1)
        .Field("Light_speed2", &Main::Light_speed2);
}

}  // namespace

// The helpers have internal linkage, so other source files can reach them only through this
// function. A new helper has no effect until it is called here.
void RegisterShellCharacterTypes(Module& module) {
    RegisterFxLibrary(module);
    RegisterCape(module);
    RegisterAnimationPlayer(module);
    RegisterScenePieces(module);
}

}  // namespace keln
