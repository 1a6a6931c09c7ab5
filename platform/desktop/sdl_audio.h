#pragma once

#include <unordered_map>
#include <vector>

#include "platform/media/audio_device.h"

struct Mix_Chunk;

namespace platform {

/// Plays sound through SDL's mixer, decoding each clip once, in full, the first time it plays. With no sound device it
/// stays closed, and the client runs silently. Main thread only.
class SdlAudio final : public AudioDevice {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;

    bool isOpen() const { return open_; }

    int64_t Start(const AudioClip& clip, bool loop) override;
    void Stop(int64_t voice) override;
    void SetMix(int64_t voice, float volume, float pan) override;
    void Forget(const AudioClip& clip) override;

private:
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    /// The channel that plays the voice, or -1 once it has ended.
    int ChannelOf(int64_t voice) const;

    bool open_ = false;
    std::unordered_map<int32_t, Mix_Chunk*> chunks_;
    /// The voice last started on each channel.
    std::vector<int64_t> voices_;
    int64_t lastVoice_ = 0;
};

}  // namespace platform
