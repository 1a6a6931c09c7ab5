/*
 * Sets parameters, states and speeds on animators, checking first that the target can take them.
 * The typed SetParameter calls end in Push, which turns the one float into the parameter's own
 * type; the overload without a type looks it up among the animator's parameters. The aux functions
 * find their animator through FindAux and then act on it as on any other, so an unknown bone has
 * no effect.
 */
#include "framework/entity/scene/animator_utils.h"

#include "framework/entity/scene/fbx_bone.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/numeric.h"

namespace keln::AnimatorUtils {
namespace {

bool Running(const Ref<Animator>& animator) { return animator && animator->isActiveAndEnabled(); }

void Push(Animator& animator, int32_t hash, int32_t type, float value) {
    if (!animator.runtimeAnimatorController) {
        Log::Error(animator.name() + " has not runtime contoller", &animator);
        return;
    }
    switch (static_cast<AnimatorParameterType>(type)) {
        case AnimatorParameterType::Float:
            animator.SetFloat(hash, value);
            return;
        case AnimatorParameterType::Int: {
            // 2.9 is pushed as 2, and an unchanged number is not written again.
            const int32_t number = SaturatingCast<int32_t>(value);
            if (animator.GetInteger(hash) != number) animator.SetInteger(hash, number);
            return;
        }
        case AnimatorParameterType::Bool: {
            // An exact comparison: 0.5 and 2 both give false.
            const bool flag = value == 1;
            if (animator.GetBool(hash) != flag) animator.SetBool(hash, flag);
            return;
        }
        case AnimatorParameterType::Trigger:
            animator.SetTrigger(hash);
            return;
    }
    // Each case above returns, so only a code outside the four, such as 2, gets here.
    throw ArgumentOutOfRangeError("type",
                                  "Specified argument was out of the range of valid values. (Parameter 'type')");
}

}  // namespace

void SetParameter(Ref<Animator> animator, std::string_view name, int32_t type, float value) {
    SetParameter(animator, Animator::StringToHash(name), type, value);
}

void SetParameter(Ref<Animator> animator, int32_t hash, int32_t type, float value) {
    if (!Running(animator) || hash == 0) return;
    Push(*animator, hash, type, value);
}

// A hash that matches no parameter is passed over silently.
void SetParameter(Ref<Animator> animator, int32_t nameHash, float value) {
    if (!Running(animator)) return;
    for (const AnimatorParameter& parameter : animator->parameters()) {
        if (parameter.nameHash() != nameHash) continue;
        Push(*animator, nameHash, static_cast<int32_t>(parameter.type), value);
        return;
    }
}

void PlayAnimator(Ref<Animator> animator, std::string_view stateName) {
    if (!Running(animator)) return;
    const int32_t state = Animator::StringToHash(stateName);
    // A name that layer 0 does not know leaves the current animation playing.
    if (animator->HasState(0, state)) animator->Play(state, 0);
}

void SetSpeed(Ref<Transform> transform, float speed, bool recruisive) {
    if (!transform) return;
    if (recruisive) {
        // Inactive animators get the speed as well, unlike the parameter and play calls, which
        // skip them.
        for (const Ref<Animator>& animator : transform->GetComponentsInChildren<Animator>(Inactive::Include)) {
            animator->speed = speed;
        }
    } else if (const Ref<Animator> animator = transform->GetComponentInChildren<Animator>(Inactive::Include)) {
        animator->speed = speed;
    }
}

void SetSpeed(Ref<Animator> animator, float speed) {
    if (animator) animator->speed = speed;
}

Ref<Animator> FindAux(Ref<SceneObject> object, std::string_view bone) {
    if (!object) return nullptr;
    for (const Ref<FbxBone_Dll>& holder : object->GetComponentsInChildren<FbxBone_Dll>(Inactive::Include)) {
        if (holder->sceneObject()->name() == bone) {
            // The first bone with this name decides: if no animator hangs under it, the result is
            // none, even when a later bone of the same name has one.
            return holder->sceneObject()->GetComponentInChildren<Animator>(Inactive::Include);
        }
    }
    return nullptr;
}

void PlayAuxAnimator(Ref<SceneObject> object, std::string_view bone, std::string_view stateName) {
    if (const Ref<Animator> aux = FindAux(object, bone)) PlayAnimator(aux, stateName);
}

void SetAuxParameter(Ref<SceneObject> object, std::string_view bone, std::string_view param, int32_t type,
                     float value) {
    if (const Ref<Animator> aux = FindAux(object, bone)) SetParameter(aux, Animator::StringToHash(param), type, value);
}

void RewindAux(Ref<SceneObject> object, std::string_view bone) {
    // There is no active check here, so an inactive aux animator is rewound too.
    if (const Ref<Animator> aux = FindAux(object, bone)) aux->Rebind();
}

}  // namespace keln::AnimatorUtils
