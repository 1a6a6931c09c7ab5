/*
 * Keeps a sound's encoded bytes with the facts read from its headers, and holds the one installed
 * device, which a clip notifies when it is dismantled.
 */
#include "platform/media/audio_clip.h"

#include "platform/media/audio_device.h"

namespace platform {
namespace {

AudioDevice*& InstalledDevice() {
    static AudioDevice* device = nullptr;
    return device;
}

}  // namespace

AudioDevice* AudioDevice::Installed() { return InstalledDevice(); }

void AudioDevice::Install(AudioDevice* device) { InstalledDevice() = device; }

AudioClip::AudioClip(Bytes file, AudioFacts facts)
    : file_(std::make_shared<const Bytes>(std::move(file))), facts_(facts) {}

Ref<AudioClip> AudioClip::Decode(ByteSpan file) {
    // Read before the bytes are copied, so a malformed file throws without making a clip.
    const AudioFacts facts = ReadAudioFacts(file);
    return Create<AudioClip>(Bytes(file.begin(), file.end()), facts);
}

float AudioClip::length() const {
    // Divides as double, since large sample counts exceed float precision; without a frequency the
    // length is 0.
    return facts_.frequency > 0 ? static_cast<float>(static_cast<double>(facts_.samples) / facts_.frequency) : 0;
}

void AudioClip::Dismantle() {
    if (AudioDevice* device = AudioDevice::Installed()) device->Forget(*this);
}

}  // namespace platform
