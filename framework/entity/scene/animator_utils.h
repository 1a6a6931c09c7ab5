#pragma once

#include <cstdint>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/animation/animator.h"

namespace keln {

/// Drives the engine's animators for script code, including the aux animators that hang under named bone components
/// (`FbxBone_Dll`). A `type` is the engine's parameter type code: Float 1, Int 3, Bool 4, Trigger 9. Animators that
/// are missing, inactive or disabled are left alone. Main thread only.
namespace AnimatorUtils {

/// By the engine's hash of `name`.
void SetParameter(Ref<Animator> animator, std::string_view name, int32_t type, float value);
/// Nothing for a hash of 0. An Int is truncated, and a Bool is true for 1 only; both are set only when they change. A
/// Trigger ignores the value. Another type is an `ArgumentOutOfRangeError`. Without a controller the engine logs an
/// error, and nothing is set.
void SetParameter(Ref<Animator> animator, int32_t hash, int32_t type, float value);
/// The first controller parameter whose name hash is `nameHash`, pushed with its own type.
void SetParameter(Ref<Animator> animator, int32_t nameHash, float value);
/// Only a state of layer 0.
void PlayAnimator(Ref<Animator> animator, std::string_view stateName);
/// Every animator below `transform`, itself included; without `recruisive`, the first only.
void SetSpeed(Ref<Transform> transform, float speed, bool recruisive = true);
void SetSpeed(Ref<Animator> animator, float speed);

/// The first animator under the first `FbxBone_Dll` below `object` whose object is named `bone`, or none.
Ref<Animator> FindAux(Ref<SceneObject> object, std::string_view bone);
void PlayAuxAnimator(Ref<SceneObject> object, std::string_view bone, std::string_view stateName);
void SetAuxParameter(Ref<SceneObject> object, std::string_view bone, std::string_view param, int32_t type, float value);
/// Back to the aux animator's initial state.
void RewindAux(Ref<SceneObject> object, std::string_view bone);

}  // namespace AnimatorUtils
}  // namespace keln
