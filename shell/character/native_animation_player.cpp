/*
 * Turns clips parsed from JSON into bone poses. Waking fills source and plays "Stand"; Play
 * records the clip's index and the start time, and each update turns the time since then into a
 * fractional frame for Sample, which blends two neighbouring frames and writes the bones' local
 * positions and rotations. While source is empty, look-ups find nothing and Play returns without a
 * warning.
 */
#include "shell/character/native_animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/device/frame_time.h"
#include "platform/json/record_mapping.h"
#include "platform/math/quaternion.h"

namespace shell {
namespace {

constexpr float kShortestClip = 0.1f;
// Seconds that DurationSeconds answers when no clip has the name.
constexpr float kUnknownClip = 0.45f;

/// Frames per second, taken as at least 1; a rate that is no number counts as 1.
float RateOf(const GVNativeAnimationPlayer::Clip& clip) { return clip.fps >= 1 ? clip.fps : 1; }

// Does no bounds check: Sample compares the array sizes with the frame count before it calls this
// or RotationAt.
Vector3 PositionAt(const std::vector<float>& positions, size_t frame) {
    return {positions[3 * frame], positions[3 * frame + 1], positions[3 * frame + 2]};
}

Quaternion RotationAt(const std::vector<float>& rotations, size_t frame) {
    return {rotations[4 * frame], rotations[4 * frame + 1], rotations[4 * frame + 2], rotations[4 * frame + 3]};
}

}  // namespace

void GVNativeAnimationPlayer::Configure(Ref<TextAsset> data, std::vector<Ref<Transform>> newBones) {
    animationData = data;
    bones = std::move(newBones);
}

std::optional<GVNativeAnimationPlayer::Source> GVNativeAnimationPlayer::Parse(const TextAsset& data) {
    try {
        return ParseRecord<Source>(data.text());
    } catch (const Error& error) {
        Log::Warning(std::string("GV native animation data unreadable: ") + error.what());
        return std::nullopt;
    }
}

void GVNativeAnimationPlayer::OnWake() {
    // Without a text or bones, source stays empty, and AddClips then adds nothing either, since it
    // only extends a loaded source.
    if (!animationData || bones.empty()) return;
    source = Parse(*animationData);
    Play("Stand");
}

void GVNativeAnimationPlayer::OnUpdate() {
    const Clip* clip = currentClip();
    if (!clip) return;
    // At 30 fps, 0.55 s after Play gives frame time 16.5, halfway between frames 16 and 17.
    Sample(*clip, static_cast<float>(std::max(0.0, Time::time() - startedAt)) * clip->fps);
}

const GVNativeAnimationPlayer::Clip* GVNativeAnimationPlayer::currentClip() const {
    return source && current && *current < source->clips.size() ? &source->clips[*current] : nullptr;
}

const GVNativeAnimationPlayer::Clip* GVNativeAnimationPlayer::FindClip(const std::string& name) const {
    if (!source) return nullptr;
    const auto found = std::ranges::find(source->clips, name, &Clip::name);
    return found == source->clips.end() ? nullptr : &*found;
}

void GVNativeAnimationPlayer::Play(const std::string& name) {
    if (!source) return;
    const Clip* clip = FindClip(name);
    if (!clip) {
        Log::Warning("GV native animation missing: " + name);
        return;
    }
    // Kept as an index, not a pointer, because AddClips can grow the vector and move its clips.
    current = static_cast<size_t>(clip - source->clips.data());
    startedAt = Time::time();
    // Poses the bones at once, so frame 0 shows without waiting for the next update.
    Sample(*clip, 0);
}

bool GVNativeAnimationPlayer::HasClip(const std::string& name) const { return FindClip(name) != nullptr; }

int32_t GVNativeAnimationPlayer::FrameCount(const std::string& name) const {
    const Clip* clip = FindClip(name);
    return clip ? clip->frameCount : 0;
}

float GVNativeAnimationPlayer::DurationSeconds(const std::string& name) const {
    const Clip* clip = FindClip(name);
    if (!clip) return kUnknownClip;
    // A blending loop has one more interval, from the last frame back to the first: 30 frames at
    // 30 fps last 1 s, but 29/30 s when the clip is locked or does not loop.
    const double frames = clip->loop && !clip->lockPositions ? clip->frameCount : clip->frameCount - 1.0;
    return std::max(static_cast<float>(frames / RateOf(*clip)), kShortestClip);
}

int32_t GVNativeAnimationPlayer::AddClips(Ref<TextAsset> data) {
    if (!source || !data) return 0;
    std::optional<Source> more = Parse(*data);
    if (!more || more->clips.empty()) return 0;
    const size_t before = source->clips.size();
    int32_t added = 0;
    for (Clip& clip : more->clips) {
        // Found anew on each pass because push_back can invalidate iterators. The search covers
        // only the clips held before the call, so two clips of one new name in the same text are
        // both added.
        const auto end = source->clips.begin() + static_cast<ptrdiff_t>(before);
        if (std::find_if(source->clips.begin(), end, [&](const Clip& old) { return old.name == clip.name; }) != end) {
            continue;
        }
        source->clips.push_back(std::move(clip));
        ++added;
    }
    return added;
}

std::optional<std::string> GVNativeAnimationPlayer::TryGetPcSkillClipName(int32_t skillId) const {
    if (!source) return std::nullopt;
    for (const Clip& clip : source->clips) {
        if (std::ranges::find(clip.pcSkillIds, skillId) != clip.pcSkillIds.end()) return clip.name;
    }
    return std::nullopt;
}

bool GVNativeAnimationPlayer::TryPlayPcSkill(int32_t skillId) {
    const std::optional<std::string> name = TryGetPcSkillClipName(skillId);
    if (!name) return false;
    Play(*name);
    return true;
}

void GVNativeAnimationPlayer::Sample(const Clip& clip, float t) {
    const int32_t n = clip.frameCount;
    if (n < 2 || clip.tracks.empty()) return;
    // A rate below zero or no number at all would look before the first frame.
    if (!(t >= 0)) t = 0;
    const bool wraps = clip.loop && !clip.lockPositions;
    if (clip.loop) {
        // With 30 frames, time 29.5 lies halfway between frames 29 and 0 in a blending loop; in a
        // locked loop the period is 29, so it becomes 0.5.
        const float period = clip.lockPositions ? n - 1.0f : static_cast<float>(n);
        t = std::fmod(t, period);
        // fmod of an infinite time is not a number, which fails this test and restarts at frame 0.
        if (!(t >= 0 && t < period)) t = 0;
    } else {
        t = std::min(t, n - 1.0f);
    }
    const int32_t e = std::min(static_cast<int32_t>(std::floor(t)), n - 1);
    // A clip that does not loop ends with e and next both on the last frame and u at 0, so it
    // holds that pose.
    const int32_t next = wraps ? (e + 1) % n : std::min(e + 1, n - 1);
    const float u = t - static_cast<float>(e);
    const size_t positionCount = 3 * static_cast<size_t>(n);
    const size_t rotationCount = 4 * static_cast<size_t>(n);
    for (const Track& track : clip.tracks) {
        if (track.index < 0 || static_cast<size_t>(track.index) >= bones.size()) continue;
        // A track whose arrays do not match the frame count is skipped whole, and its bone keeps
        // its present pose.
        if (track.positions.size() != positionCount || track.rotations.size() != rotationCount) continue;
        const Ref<Transform> bone = bones[track.index];
        if (!bone) continue;
        Vector3 place = LerpUnclamped(PositionAt(track.positions, e), PositionAt(track.positions, next), u);
        // Height and rotation of bone 0 still follow the clip.
        if (track.index == 0 && clip.lockPositions) {
            const Vector3 first = PositionAt(track.positions, 0);
            place.x = first.x;
            place.z = first.z;
        }
        bone->setLocalPosition(place);
        bone->setLocalRotation(SlerpUnclamped(RotationAt(track.rotations, e), RotationAt(track.rotations, next), u));
    }
}

}  // namespace shell
