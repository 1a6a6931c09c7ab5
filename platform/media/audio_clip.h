#pragma once

#include <memory>

#include "platform/core/bytes.h"
#include "platform/core/object.h"

namespace platform {

enum class AudioEncoding : int32_t { Wav, Ogg, Mp3 };

/// What a sound file says of itself, read from its headers without decoding it.
struct AudioFacts {
    AudioEncoding encoding = AudioEncoding::Wav;
    int32_t frequency = 0;
    int32_t channels = 0;
    /// For each channel.
    int64_t samples = 0;
};

/// Reads the facts of a WAV (PCM or float), Ogg (Vorbis or Opus) or MP3 file. Throws `FormatError` for anything else,
/// and for a file that is cut short. Any thread.
AudioFacts ReadAudioFacts(ByteSpan file);

/// A sound as it was encoded, which the sound device decodes as it plays. Main thread only.
class AudioClip : public Object {
public:
    /// Keeps the bytes.
    AudioClip(Bytes file, AudioFacts facts);
    /// Throws `FormatError` as `ReadAudioFacts` does.
    static Ref<AudioClip> Decode(ByteSpan file);

    AudioEncoding encoding() const { return facts_.encoding; }
    /// Samples per second.
    int32_t frequency() const { return facts_.frequency; }
    int32_t channels() const { return facts_.channels; }
    int64_t samples() const { return facts_.samples; }
    /// Seconds.
    float length() const;
    ByteSpan file() const { return *file_; }

protected:
    void Dismantle() override;

private:
    std::shared_ptr<const Bytes> file_;
    AudioFacts facts_;
};

}  // namespace platform
