/*
 * Runs a controller's layers as state machines and writes the blended pose of their clips each
 * frame. Binding is lazy: the calls that need the controller go through Bind, which rebuilds the
 * parameter values and the per-layer play records when another controller is set. Advance then
 * steps each layer, adds the current and the next state's clip to one shared PoseMix, and writes
 * it once at the end. Parameters and states are found by the hash of their names. Before the first
 * pose is written, the rest pose of the transforms is remembered so that Rebind can restore it.
 */
#include "platform/animation/animator.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/frame_players.h"
#include "platform/core/error.h"
#include "platform/crypto/deflate.h"
#include "platform/device/frame_time.h"
#include "platform/math/scalar.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

FramePlayers<Animator>& Players() {
    // Made on first use and shared by all animators. The animator's speed scales the whole step,
    // and Step then applies each state's own speed: a frame of 0.02 s at animator speed 2 and
    // state speed 0.5 moves the clip by 0.02 s.
    static FramePlayers<Animator> players(
        PlayerKind::Animators, [](Animator& animator) { animator.Advance(Time::deltaTime() * animator.speed); });
    return players;
}

float ClipLength(const AnimatorState& state) { return state.clip ? state.clip->length() : 0; }

// Not wrapped, so it counts plays of a looping state: 3 s into a clip of 2 s is 1.5. A state
// without a clip, or with one of no length, stays at 0.
float Normalized(const AnimatorState& state, float time) {
    const float length = ClipLength(state);
    return length > 0 ? time / length : 0;
}

// The state's loop flag decides here; the clip's own wrap mode is not consulted. The play time
// itself keeps rising, and only the time used for sampling is wrapped.
float ClipTime(const AnimatorState& state, float time) {
    return WrapTime(time, ClipLength(state), state.loop ? AnimationWrapMode::Loop : AnimationWrapMode::ClampForever);
}

}  // namespace

int32_t AnimatorParameter::nameHash() const { return Animator::StringToHash(name); }

int32_t AnimatorState::nameHash() const { return Animator::StringToHash(name); }

// Throws at the first name that leads nowhere. Step and Holds look names up by hash while playing
// and report nothing when one is absent.
void AnimatorController::Check() const {
    const auto hasParameter = [&](const std::string& name) {
        return std::ranges::any_of(parameters, [&](const AnimatorParameter& p) { return p.name == name; });
    };
    for (const AnimatorLayer& layer : layers) {
        const auto hasState = [&](const std::string& name) {
            return std::ranges::any_of(layer.states, [&](const AnimatorState& s) { return s.name == name; });
        };
        if (!layer.defaultState.empty() && !hasState(layer.defaultState)) {
            throw FormatError(fmt::format("The layer \"{}\" has no state \"{}\"", layer.name, layer.defaultState));
        }
        for (const AnimatorTransition& transition : layer.transitions) {
            for (const std::string* end : {&transition.from, &transition.to}) {
                // An empty `from` stands for any state and passes, while `to` has to name a state
                // even when it is empty.
                if ((!end->empty() || end == &transition.to) && !hasState(*end)) {
                    throw FormatError(fmt::format("The layer \"{}\" has no state \"{}\"", layer.name, *end));
                }
            }
            for (const AnimatorCondition& condition : transition.conditions) {
                if (!hasParameter(condition.parameter)) {
                    throw FormatError(fmt::format("There is no parameter \"{}\"", condition.parameter));
                }
            }
        }
    }
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return nameHash == Animator::StringToHash(name); }

// The CRC-32 of the name's bytes, so the same name gives the same id in every run and callers may
// keep it. Case counts, and the cast to signed makes about half of the ids negative; a negative id
// is not an error.
int32_t Animator::StringToHash(std::string_view name) { return static_cast<int32_t>(Crc32(AsBytes(name))); }

std::vector<AnimatorParameter> Animator::parameters() const {
    return runtimeAnimatorController ? runtimeAnimatorController->parameters : std::vector<AnimatorParameter>();
}

bool Animator::Bind() const {
    if (!runtimeAnimatorController) return false;
    // Without this return each getter and setter would reset the parameters. Clearing the
    // controller does not clear `bound_`, so setting the same one again resumes where the play
    // stood.
    if (bound_ == runtimeAnimatorController) return true;
    bound_ = runtimeAnimatorController;
    // Makes the next Advance remember the rest pose of the transforms that the new controller
    // moves.
    restTaken_ = false;
    values_.clear();
    for (const AnimatorParameter& parameter : bound_->parameters) {
        // Every type is stored as a float, so Holds can compare them all in one way. A trigger
        // starts at 0, not set.
        const float number = parameter.type == AnimatorParameterType::Float  ? parameter.defaultFloat
                             : parameter.type == AnimatorParameterType::Int  ? static_cast<float>(parameter.defaultInt)
                             : parameter.type == AnimatorParameterType::Bool ? (parameter.defaultBool ? 1.0f : 0.0f)
                                                                             : 0.0f;
        values_.push_back({parameter.nameHash(), parameter.type, number});
    }
    plays_.assign(bound_->layers.size(), LayerPlay());
    for (size_t i = 0; i < plays_.size(); ++i) {
        const AnimatorLayer& layer = bound_->layers[i];
        // -1 marks a layer without states, which Step and Advance pass over. A default state that
        // is not found gives max(0, -1) = 0, the first state, as an empty name does.
        plays_[i].current = layer.states.empty() ? -1
                            : layer.defaultState.empty()
                                ? 0
                                : std::max(0, StateIndex(layer, StringToHash(layer.defaultState)));
    }
    return true;
}

// Null when there is no controller, no such id, or the type differs; a trigger does not answer as
// a bool. The pointer leads into `values_`, which Bind refills for another controller, so use it
// at once and do not keep it.
Animator::ParameterValue* Animator::Parameter(int32_t id, AnimatorParameterType type, bool warn) const {
    if (!Bind()) {
        if (warn) Log::Warning(fmt::format("{} has no controller", name()), const_cast<Animator*>(this));
        return nullptr;
    }
    for (ParameterValue& value : values_) {
        if (value.hash != id) continue;
        if (value.type == type) return &value;
        if (warn) Log::Warning(fmt::format("The parameter {} of {} is of another type", id, name()));
        return nullptr;
    }
    if (warn) Log::Warning(fmt::format("{} has no parameter {}", name(), id));
    return nullptr;
}

void Animator::SetFloat(int32_t id, float value) {
    if (ParameterValue* found = Parameter(id, AnimatorParameterType::Float, true)) found->number = value;
}

float Animator::GetFloat(int32_t id) const {
    const ParameterValue* found = Parameter(id, AnimatorParameterType::Float, true);
    return found ? found->number : 0;
}

void Animator::SetInteger(int32_t id, int32_t value) {
    if (ParameterValue* found = Parameter(id, AnimatorParameterType::Int, true)) {
        // Whole numbers stay exact in a float up to 16,777,216 either way from zero.
        found->number = static_cast<float>(value);
    }
}

int32_t Animator::GetInteger(int32_t id) const {
    const ParameterValue* found = Parameter(id, AnimatorParameterType::Int, true);
    return found ? static_cast<int32_t>(found->number) : 0;
}

void Animator::SetBool(int32_t id, bool value) {
    if (ParameterValue* found = Parameter(id, AnimatorParameterType::Bool, true)) found->number = value ? 1 : 0;
}

bool Animator::GetBool(int32_t id) const {
    const ParameterValue* found = Parameter(id, AnimatorParameterType::Bool, true);
    return found && found->number != 0;
}

void Animator::SetTrigger(int32_t id) {
    // Stays set over as many frames as it takes, until a transition consumes it or ResetTrigger
    // clears it.
    if (ParameterValue* found = Parameter(id, AnimatorParameterType::Trigger, true)) found->number = 1;
}

void Animator::ResetTrigger(int32_t id) {
    if (ParameterValue* found = Parameter(id, AnimatorParameterType::Trigger, true)) found->number = 0;
}

const AnimatorLayer* Animator::Layer(int32_t layer) const {
    // Bind comes first because it sizes `plays_` to the layers. A layer returned from here is
    // therefore also a valid index into `plays_`, which the callers rely on.
    if (!Bind() || layer < 0 || layer >= static_cast<int32_t>(bound_->layers.size())) return nullptr;
    return &bound_->layers[layer];
}

// The first state with that hash wins; -1 when there is none.
int32_t Animator::StateIndex(const AnimatorLayer& layer, int32_t hash) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].nameHash() == hash) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Animator::layerCount() const { return Bind() ? static_cast<int32_t>(bound_->layers.size()) : 0; }

void Animator::Play(int32_t stateHash, int32_t layer, std::optional<float> normalizedTime) {
    // A negative layer searches all layers from 0 and plays in the first that has the state;
    // otherwise the loop runs once, for the given layer.
    for (int32_t i = layer < 0 ? 0 : layer; i < (layer < 0 ? layerCount() : layer + 1); ++i) {
        const AnimatorLayer* found = Layer(i);
        const int32_t state = found ? StateIndex(*found, stateHash) : -1;
        if (state < 0) continue;
        // A fresh record drops a transition in progress, so the change is immediate. A normalized
        // time of 0.5 in a clip of 2 s starts at 1 s. The pose follows with the next Advance.
        plays_[i] = LayerPlay{.current = state, .time = normalizedTime.value_or(0) * ClipLength(found->states[state])};
        return;
    }
    Log::Warning(fmt::format("{} has no state {}", name(), stateHash), this);
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    const AnimatorLayer* found = Layer(layer);
    return found && StateIndex(*found, stateHash) >= 0;
}

// The layer is checked first, which keeps a bad index from reaching `plays_`.
bool Animator::IsInTransition(int32_t layer) const { return Layer(layer) && plays_[layer].next >= 0; }

AnimatorStateInfo Animator::Info(const AnimatorLayer& layer, int32_t state, float time) const {
    // The usual case for the next state while no transition runs: the caller gets an info with
    // default values.
    if (state < 0) return {};
    const AnimatorState& played = layer.states[state];
    return {.nameHash = played.nameHash(),
            .normalizedTime = Normalized(played, time),
            .length = ClipLength(played),
            .speed = played.speed,
            .loop = played.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    const AnimatorLayer* found = Layer(layer);
    return found ? Info(*found, plays_[layer].current, plays_[layer].time) : AnimatorStateInfo();
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    const AnimatorLayer* found = Layer(layer);
    return found ? Info(*found, plays_[layer].next, plays_[layer].nextTime) : AnimatorStateInfo();
}

// All conditions must hold, so a transition without conditions holds at once and only its exit
// time can delay it. A parameter that is not among the values makes the transition fail.
bool Animator::Holds(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const int32_t hash = StringToHash(condition.parameter);
        const auto value = std::ranges::find_if(values_, [&](const ParameterValue& v) { return v.hash == hash; });
        if (value == values_.end()) return false;
        const float number = value->number;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = number != 0;
                break;
            case ConditionMode::IfNot:
                holds = number == 0;
                break;
            case ConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = number == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Only triggers go back to 0; bools and numbers keep their values. The values are shared by all
// layers, which step in order, so a trigger used by layer 0 is no longer set when layer 1 looks in
// the same frame.
void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        const int32_t hash = StringToHash(condition.parameter);
        for (ParameterValue& value : values_) {
            if (value.hash == hash && value.type == AnimatorParameterType::Trigger) value.number = 0;
        }
    }
}

void Animator::Step(const AnimatorLayer& layer, LayerPlay& play, float seconds) {
    if (play.current < 0) return;
    // No other transition is considered until the running one has ended. Otherwise the first in
    // the layer's list that applies wins, so the list order is the priority.
    if (play.next < 0) {
        const AnimatorState& current = layer.states[play.current];
        for (const AnimatorTransition& transition : layer.transitions) {
            const bool fromHere =
                transition.from.empty() ? transition.to != current.name : transition.from == current.name;
            if (!fromHere || !Holds(transition)) continue;
            // Tested before Consume, so a trigger that comes too early stays set until the exit
            // time is reached. The time is in unwrapped lengths: 0.9 on a clip of 2 s waits for
            // 1.8 s, and 1.5 waits for the middle of the second play.
            if (transition.hasExitTime && Normalized(current, play.time) < transition.exitTime) continue;
            Consume(transition);
            play.next = StateIndex(layer, StringToHash(transition.to));
            play.nextTime = 0;
            play.blended = 0;
            // With a duration of 0 the end test below succeeds in this same step, so the state
            // changes without a blend.
            play.duration = std::max(transition.duration, 0.0f);
            break;
        }
    }
    play.time += seconds * layer.states[play.current].speed;
    if (play.next >= 0) {
        play.nextTime += seconds * layer.states[play.next].speed;
        // Blending runs on the animator's seconds and not on the speed of either state.
        play.blended += seconds;
        if (play.blended >= play.duration) {
            // The next state keeps the time it gained while blending, so its motion does not jump
            // when it becomes current. With a duration of 0.25 and steps of 0.1, the third step
            // ends the blend and the state goes on from 0.3 s at speed 1.
            play = LayerPlay{.current = play.next, .time = play.nextTime};
        }
    }
}

void Animator::RememberRest(const AnimatorLayer& layer) {
    const Ref<Transform> root = transform();
    for (const AnimatorState& state : layer.states) {
        if (!state.clip) continue;
        for (const ClipCurve& curve : state.clip->curves()) {
            if (!curve.type.empty()) continue;  // a component's member, not the transform
            const Ref<Transform> moved = curve.path.empty() ? root : root->Find(curve.path);
            // Several clips often move the same transform, and one entry is enough. After a change
            // of controller the entries already there stay, so they keep the pose from before the
            // first animation.
            if (!moved || std::ranges::any_of(rest_, [&](const RestPose& r) { return r.transform == moved; })) continue;
            // Holds all three parts even if a curve drives only one; the quaternion also covers
            // curves on Euler angles.
            rest_.push_back({moved, moved->localPosition(), moved->localRotation(), moved->localScale()});
        }
    }
}

void Animator::Advance(float seconds) {
    if (!Bind()) return;
    // Must come before the first write of a newly bound controller, or an animated pose would be
    // taken for the rest pose.
    if (!std::exchange(restTaken_, true)) {
        for (const AnimatorLayer& layer : bound_->layers) RememberRest(layer);
    }
    // The member is reused from frame to frame to keep its memory. All layers add to it, so two
    // layers that drive one member at full weight meet halfway: 2 and 4 give 3.
    PoseMix& mix = mix_;
    for (size_t i = 0; i < plays_.size(); ++i) {
        const AnimatorLayer& layer = bound_->layers[i];
        LayerPlay& play = plays_[i];
        Step(layer, play, seconds);
        if (play.current < 0) continue;
        // The share of the next state. At 0.125 s into a blend of 0.5 s it is 0.25, which leaves
        // 0.75 for the current one. If only one of the two states drives a member, PoseMix gives
        // that member its full value throughout the blend.
        const float toNext = play.next >= 0 && play.duration > 0 ? Clamp01(play.blended / play.duration) : 0;
        const AnimatorState& current = layer.states[play.current];
        if (current.clip) mix.Add(*current.clip, *transform(), ClipTime(current, play.time), 1 - toNext);
        if (play.next >= 0 && layer.states[play.next].clip) {
            const AnimatorState& next = layer.states[play.next];
            mix.Add(*next.clip, *transform(), ClipTime(next, play.nextTime), toNext);
        }
    }
    mix.Write();
}

// Puts the transforms back and starts the controller afresh, with default parameters and default
// states. Component members that clips drove are not part of the rest pose and keep their last
// values.
void Animator::Rebind() {
    for (const RestPose& rest : rest_) {
        // A transform may have gone since it was remembered.
        if (!rest.transform) continue;
        rest.transform->setLocalPosition(rest.position);
        rest.transform->setLocalRotation(rest.rotation);
        rest.transform->setLocalScale(rest.scale);
    }
    rest_.clear();
    // Bind returns early for the controller it already holds, so this is what forces the rebuild.
    bound_ = nullptr;
    Bind();
}

// Only joins the frame's players. Parameters, states and times are left alone, so an animator that
// was disabled goes on from where it stopped.
void Animator::OnEnable() { Players().Add(this); }

void Animator::OnDisable() { Players().Remove(this); }

}  // namespace platform
