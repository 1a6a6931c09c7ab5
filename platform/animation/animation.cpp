#include "platform/animation/animation.h"

#include "platform/animation/frame_players.h"
#include "platform/device/frame_time.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

FramePlayers<Animation>& Players() {
    static FramePlayers<Animation> players([](Animation& animation) { animation.Advance(Time::deltaTime()); });
    return players;
}

}  // namespace

float AnimationState::normalizedTime() const {
    const float whole = length();
    return whole > 0 ? time / whole : 0;
}

AnimationWrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != AnimationWrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != AnimationWrapMode::Default) return clip->wrapMode;
    return AnimationWrapMode::Once;
}

void Animation::MakeStates() const {
    const auto add = [&](const Ref<AnimationClip>& made) {
        if (made && std::ranges::none_of(states_, [&](const auto& state) { return state->clip == made; })) {
            states_.push_back(std::make_shared<AnimationState>(made->name(), made));
            states_.back()->wrapMode = wrapMode;
        }
    };
    add(clip);
    for (const Ref<AnimationClip>& more : clips) add(more);
}

AnimationState* Animation::Find(std::string_view name) const {
    MakeStates();
    for (const auto& state : states_) {
        if (state->name == name) return state.get();
    }
    return nullptr;
}

void Animation::AddClip(Ref<AnimationClip> added, std::string name) {
    MakeStates();
    std::erase_if(states_, [&](const auto& state) { return state->name == name; });
    states_.push_back(std::make_shared<AnimationState>(std::move(name), std::move(added)));
    states_.back()->wrapMode = wrapMode;
}

void Animation::RemoveClip(Ref<AnimationClip> removed) {
    MakeStates();
    std::erase_if(states_, [&](const auto& state) { return state->clip == removed; });
    Forget(removed);
}

void Animation::RemoveClip(std::string_view name) {
    MakeStates();
    const auto named = std::ranges::find_if(states_, [&](const auto& state) { return state->name == name; });
    if (named == states_.end()) return;
    const Ref<AnimationClip> removed = (*named)->clip;
    states_.erase(named);
    if (std::ranges::none_of(states_, [&](const auto& state) { return state->clip == removed; })) Forget(removed);
}

void Animation::Forget(const Ref<AnimationClip>& removed) {
    if (clip == removed) clip = nullptr;
    std::erase(clips, removed);
}

int32_t Animation::GetClipCount() const { return static_cast<int32_t>(states().size()); }

std::shared_ptr<AnimationState> Animation::GetState(std::string_view name) const {
    MakeStates();
    for (const auto& state : states_) {
        if (state->name == name) return state;
    }
    return nullptr;
}

const std::vector<std::shared_ptr<AnimationState>>& Animation::states() const {
    MakeStates();
    return states_;
}

bool Animation::Play(PlayMode mode) { return clip && Play(clip->name(), mode); }

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* started = Find(name);
    if (!started) return false;
    for (const auto& state : states_) {
        if (state.get() != started && (mode == PlayMode::StopAll || state->layer == started->layer)) {
            state->enabled = false;
            state->time = 0;
        }
    }
    started->enabled = true;
    return true;
}

void Animation::Stop() {
    for (const auto& state : states()) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = Find(name)) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::Rewind() {
    for (const auto& state : states()) state->time = 0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* state = Find(name)) state->time = 0;
}

bool Animation::isPlaying() const {
    return std::ranges::any_of(states(), [](const auto& state) { return state->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = Find(name);
    return state && state->enabled;
}

void Animation::Sample() {
    PoseMix mix;
    for (const auto& state : states()) {
        if (state->enabled && state->clip) {
            const float at = WrapTime(state->time, state->length(), state->effectiveWrapMode());
            mix.Add(*state->clip, *transform(), at, state->weight);
        }
    }
    mix.Write();
}

void Animation::Advance(float seconds) {
    // Held, so that a state that ends in this step still writes its last pose.
    std::vector<std::shared_ptr<AnimationState>> ended;
    for (const auto& state : states()) {
        if (!state->enabled) continue;
        state->time += seconds * state->speed;
        const AnimationWrapMode mode = state->effectiveWrapMode();
        const bool stops = mode == AnimationWrapMode::Once && (state->time >= state->length() || state->time < 0);
        if (stops) ended.push_back(state);
    }
    for (const auto& state : ended) state->time = state->time < 0 ? 0 : state->length();
    Sample();
    for (const auto& state : ended) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::OnEnable() {
    Players().Add(this);
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::OnDisable() { Players().Remove(this); }

}  // namespace platform
