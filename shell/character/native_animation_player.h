#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/text_asset.h"
#include "platform/scene/behaviour.h"

namespace shell {

using namespace platform;

/// Plays bone animations stored as JSON: per clip and bone, a position and a rotation for every frame. Clips are found
/// by name or by the player skill that uses them. Main thread only.
class GVNativeAnimationPlayer final : public Behaviour {
public:
    struct Track {
        /// Into `bones`.
        int32_t index = 0;
        /// x, y, z per frame.
        std::vector<float> positions;
        /// x, y, z, w per frame.
        std::vector<float> rotations;
    };
    struct Clip {
        std::string name;
        /// Carried for game code.
        int32_t action = 0;
        float fps = 0;
        int32_t frameCount = 0;
        /// Bone 0 keeps the x and z of frame 0, and a loop does not blend its last frame back into its first.
        bool lockPositions = false;
        bool loop = false;
        std::vector<int32_t> pcSkillIds;
        std::vector<Track> tracks;
    };
    struct Source {
        std::vector<Clip> clips;
    };

    Ref<TextAsset> animationData;
    std::vector<Ref<Transform>> bones;
    /// None until the player wakes with data.
    std::optional<Source> source;
    /// An index into `source`'s clips.
    std::optional<size_t> current;
    double startedAt = 0;

    /// Read when the component wakes, so this must come first (on an inactive object, say).
    void Configure(Ref<TextAsset> data, std::vector<Ref<Transform>> bones);
    /// Starts the first clip of that name; with none, warns and keeps the current one.
    void Play(const std::string& name);
    bool HasClip(const std::string& name) const;
    int32_t FrameCount(const std::string& name) const;
    float DurationSeconds(const std::string& name) const;
    /// Appends the clips of another text whose names are new, and answers how many.
    int32_t AddClips(Ref<TextAsset> data);
    std::optional<std::string> TryGetPcSkillClipName(int32_t skillId) const;
    bool TryPlayPcSkill(int32_t skillId);

    /// Poses the bones at a frame time of a clip.
    void Sample(const Clip& clip, float frameTime);
    const Clip* currentClip() const;

private:
    void OnWake() override;
    void OnUpdate() override;

    const Clip* FindClip(const std::string& name) const;
    /// Logs what is wrong with the text, and gives none.
    static std::optional<Source> Parse(const TextAsset& data);
};

}  // namespace shell
