#pragma once

#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/scene/behaviour.h"

namespace platform {

/// Which states `Play` stops besides the one it starts.
enum class PlayMode : int32_t { StopSameLayer, StopAll };

/// One clip of an `Animation` component and where its play stands. The component owns it. Main thread only.
class AnimationState {
public:
    AnimationState(std::string name, Ref<AnimationClip> clip) : name(std::move(name)), clip(std::move(clip)) {}

    std::string name;
    Ref<AnimationClip> clip;
    /// Seconds since the play began; it goes on rising past the end of a clip that loops.
    float time = 0;
    float speed = 1;
    /// `Default` takes the clip's.
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;
    /// Playing.
    bool enabled = false;
    float weight = 1;
    int32_t layer = 0;

    float length() const { return clip ? clip->length() : 0; }
    /// `time` in lengths of the clip: 1 at the end of the first play.
    float normalizedTime() const;
    void setNormalizedTime(float value) { time = value * length(); }
    AnimationWrapMode effectiveWrapMode() const;
};

/// Plays clips on its object and below it. Each frame, between the update and the late update, it advances its playing
/// states by the frame's scaled time and writes their poses. Main thread only.
class Animation : public Behaviour {
public:
    /// The clip that `Play()` plays, and one that states are made for.
    Ref<AnimationClip> clip;
    /// More clips that get states, under their own names.
    std::vector<Ref<AnimationClip>> clips;
    /// Plays the default clip on enable, unless a state plays already.
    bool playAutomatically = true;
    /// Given to each state as it is made.
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;

    /// A state for `clip` under `name`, which replaces a state of that name.
    void AddClip(Ref<AnimationClip> clip, std::string name);
    /// Every state that plays that clip.
    void RemoveClip(Ref<AnimationClip> clip);
    void RemoveClip(std::string_view name);
    int32_t GetClipCount() const;

    /// Null when there is none of that name.
    std::shared_ptr<AnimationState> GetState(std::string_view name) const;
    /// In the order in which they were made.
    const std::vector<std::shared_ptr<AnimationState>>& states() const;

    /// Starts the default clip's state, or the named one, from where it stands; false when there is no such state.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Stops every state, or the named one, and puts its time back to 0. The pose stays.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    /// Writes the pose of the playing states now.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    /// For the frame: advances every playing state by `seconds` and writes the pose.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Gives `clip` and each of `clips` a state, if they lack one.
    void MakeStates() const;
    /// A clip that no state plays any more is no longer the default, nor one of `clips`.
    void Forget(const Ref<AnimationClip>& removed);
    AnimationState* Find(std::string_view name) const;

    mutable std::vector<std::shared_ptr<AnimationState>> states_;
};

}  // namespace platform
