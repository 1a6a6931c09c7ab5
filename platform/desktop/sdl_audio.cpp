/*
 * Plays clips on SDL mixer channels and hands out voice numbers, so that callers never hold a
 * channel that may since have gone to another sound. `Start` takes the decoded chunk from
 * `ChunkOf`, finds a channel and notes the voice in `voices_`; `Stop` and `SetMix` find their way
 * back through `ChannelOf`. If the device fails to open, `Start` returns 0, which is no voice, and
 * the other calls find nothing to act on.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/core.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/media/audio_clip.h"

namespace platform {
namespace {

constexpr int kFirstChannels = 16;

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(fmt::format("There is no sound: {}", SDL_GetError()));
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(fmt::format("There is no sound: {}", Mix_GetError()));
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // One entry for each channel the mixer has; 0 marks one that has played nothing yet.
    voices_.assign(Mix_AllocateChannels(kFirstChannels), 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels read from the chunks, so they stop before the chunks are freed, and those go before
    // the mixer closes.
    Mix_HaltChannel(-1);
    for (const auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) {
    if (const auto found = chunks_.find(clip.instanceId()); found != chunks_.end()) return found->second;
    const ByteSpan file = clip.file();
    // The final 1 has the mixer close the reader. The file's bytes are needed only during this
    // call, which decodes them in full.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!chunk) {
        Log::Error(fmt::format("The sound {} cannot be played: {}", clip.name(), Mix_GetError()));
        return nullptr;
    }
    chunks_.emplace(clip.instanceId(), chunk);
    return chunk;
}

int64_t SdlAudio::Start(const AudioClip& clip, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: make more rather than cut a sound off.
        voices_.resize(Mix_AllocateChannels(static_cast<int>(voices_.size()) * 2), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(voices_.size())) {
        Log::Error(fmt::format("The sound {} cannot be played: {}", clip.name(), Mix_GetError()));
        return 0;
    }
    // A channel keeps the volume of its previous voice, so a new one begins at full volume and
    // centred.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_SetPanning(channel, 255, 255);
    // Numbers start at 1 and are not reused: once voice 2 takes over the channel of voice 1, a
    // late `Stop(1)` finds nothing.
    voices_[channel] = ++lastVoice_;
    return lastVoice_;
}

int SdlAudio::ChannelOf(int64_t voice) const {
    const auto found = std::ranges::find(voices_, voice);
    // Unused channels hold 0, so a search for voice 0 would otherwise match one of them.
    if (voice == 0 || found == voices_.end()) return -1;
    const auto channel = static_cast<int>(found - voices_.begin());
    // The entry outlives its sound, so the mixer has to say whether it still plays.
    return Mix_Playing(channel) ? channel : -1;
}

void SdlAudio::Stop(int64_t voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::SetMix(int64_t voice, float volume, float pan) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    // Only the far side fades: a pan of 0.5 gives left 128 and right 255, and the centre gives
    // both 255.
    const float right = std::clamp(pan, -1.0f, 1.0f);
    const auto side = [](float fall) { return static_cast<Uint8>(std::clamp(fall, 0.0f, 1.0f) * 255 + 0.5f); };
    Mix_SetPanning(channel, side(1 - right), side(1 + right));
}

void SdlAudio::Forget(const AudioClip& clip) {
    const auto found = chunks_.find(clip.instanceId());
    if (found == chunks_.end()) return;
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        // No channel may still be reading the chunk when it is freed.
        if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

}  // namespace platform
