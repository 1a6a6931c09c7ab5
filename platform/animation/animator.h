#pragma once

#include <optional>

#include "platform/animation/animator_controller.h"
#include "platform/scene/behaviour.h"

namespace platform {

/// Where one layer of an animator stands.
struct AnimatorStateInfo {
    int32_t nameHash = 0;
    /// In lengths of the state's clip; it goes on rising past 1.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

/// Plays the states of a controller on its object and below it, and moves between them as its parameters decide. Each
/// frame, between the update and the late update, it takes the frame's scaled time times `speed`. Main thread only.
class Animator : public Behaviour {
public:
    Ref<AnimatorController> runtimeAnimatorController;
    float speed = 1;

    /// The CRC-32 of the UTF-8 bytes, as a signed number: how parameters and states are named by number.
    static int32_t StringToHash(std::string_view name);

    /// The controller's, or none without one.
    std::vector<AnimatorParameter> parameters() const;
    int32_t parameterCount() const { return static_cast<int32_t>(parameters().size()); }

    // A parameter that the controller lacks, or one of another type, is logged as a warning and left alone.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int32_t id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t id) const;
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int32_t GetInteger(int32_t id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t id) const;
    /// Stays set until a transition uses it.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t id);

    /// Moves the layer (-1: the first that has the state) to the state at once, ending a transition. Without a
    /// `normalizedTime` the state starts from the beginning. A state that no layer has is logged as a warning.
    void Play(std::string_view stateName, int32_t layer = -1, std::optional<float> normalizedTime = {}) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int32_t stateHash, int32_t layer = -1, std::optional<float> normalizedTime = {});
    bool HasState(int32_t layer, int32_t stateHash) const;
    bool IsInTransition(int32_t layer) const;
    int32_t layerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    /// During a transition, the state that it leads to; otherwise an info with a hash of 0.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;

    /// Back to the start: parameters at their defaults, each layer in its default state, and the transforms that it
    /// has moved in the pose they had before it first did.
    void Rebind();

    /// For the frame: takes a step of `seconds` of scaled time and writes the pose.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        int32_t hash;
        AnimatorParameterType type;
        float number;
    };
    struct LayerPlay {
        int32_t current = -1;
        float time = 0;
        int32_t next = -1;
        float nextTime = 0;
        float blended = 0;
        float duration = 0;
    };
    struct RestPose {
        Ref<Transform> transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    /// Builds the run-time state when the controller has changed. False without a controller.
    bool Bind() const;
    ParameterValue* Parameter(int32_t id, AnimatorParameterType type, bool warn) const;
    const AnimatorLayer* Layer(int32_t layer) const;
    static int32_t StateIndex(const AnimatorLayer& layer, int32_t hash);
    void Step(const AnimatorLayer& layer, LayerPlay& play, float seconds);
    bool Holds(const AnimatorTransition& transition) const;
    void Consume(const AnimatorTransition& transition);
    void RememberRest(const AnimatorLayer& layer);
    AnimatorStateInfo Info(const AnimatorLayer& layer, int32_t state, float time) const;

    mutable Ref<AnimatorController> bound_;
    mutable std::vector<ParameterValue> values_;
    mutable std::vector<LayerPlay> plays_;
    std::vector<RestPose> rest_;
};

}  // namespace platform
