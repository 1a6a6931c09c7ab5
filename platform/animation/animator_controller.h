#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace platform {

/// The codes by which scripts name the kinds of parameter.
enum class AnimatorParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    /// `Animator::StringToHash` of the name.
    int32_t nameHash() const;
};

enum class ConditionMode : int32_t { If, IfNot, Greater, Less, Equals, NotEqual };

/// `If` and `IfNot` test a bool or a trigger; the others compare a number with `threshold`.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    /// A state of the layer, or empty for any state but `to` itself.
    std::string from;
    std::string to;
    /// Seconds during which the two states blend.
    float duration = 0.25f;
    /// When set, the transition waits until `from` has played this many lengths of its clip.
    bool hasExitTime = false;
    float exitTime = 1;
    /// All must hold. A trigger that lets a transition through is reset.
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    bool loop = false;

    int32_t nameHash() const;
};

struct AnimatorLayer {
    std::string name;
    /// Empty for the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    /// Tried in order; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;
};

/// The states, transitions and parameters that animators play. Shared by every animator that uses it; it is data, and
/// does not change while they play. Main thread only.
class AnimatorController : public DataObject {
public:
    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Throws `FormatError` for a transition or default state that names no state, or a condition that names no
    /// parameter.
    void Check() const;
};

}  // namespace platform
