#include "platform/media/audio_clip.h"

#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using support::ErrorOf;
using support::RunPeer;
using support::RunPython;

/// A WAV file of silence, written by Python's own module.
Bytes PythonWav(int channels, int width, int rate, int frames) {
    const std::string file = RunPython(
        "import io, sys, wave\n"
        "channels, width, rate, frames = map(int, sys.argv[1:])\n"
        "out = io.BytesIO()\n"
        "with wave.open(out, 'wb') as w:\n"
        "    w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)\n"
        "    w.writeframes(bytes(channels * width * frames))\n"
        "sys.stdout.buffer.write(out.getvalue())\n",
        {}, {std::to_string(channels), std::to_string(width), std::to_string(rate), std::to_string(frames)});
    return Bytes(file.begin(), file.end());
}

/// Half a second of a tone, encoded by the system's encoder into a file, which it can complete in place.
Bytes Encoded(const std::string& format, const std::string& codec, int rate, int channels) {
    const support::TempFolder folder;
    const std::string path = folder.PathOf("tone." + format);
    RunPeer({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
             "sine=frequency=440:sample_rate=" + std::to_string(rate) + ":duration=0.5", "-ac",
             std::to_string(channels), "-c:a", codec, path});
    const std::string file = folder.Read("tone." + format);
    return Bytes(file.begin(), file.end());
}

TEST(AudioFacts, WavFilesTellTheirFormatAndLength) {
    struct Case {
        int channels, width, rate, frames;
    };
    for (const Case& c : {Case{1, 2, 22050, 2205}, Case{2, 2, 44100, 44100}, Case{2, 1, 8000, 3}}) {
        const AudioFacts facts = ReadAudioFacts(PythonWav(c.channels, c.width, c.rate, c.frames));
        EXPECT_EQ(facts.encoding, AudioEncoding::Wav);
        EXPECT_EQ(facts.channels, c.channels);
        EXPECT_EQ(facts.frequency, c.rate);
        EXPECT_EQ(facts.samples, c.frames);
    }
}

TEST(AudioFacts, OggAndMp3FilesTellTheirFormatAndLength) {
    const AudioFacts vorbis = ReadAudioFacts(Encoded("ogg", "libvorbis", 44100, 2));
    EXPECT_EQ(vorbis.encoding, AudioEncoding::Ogg);
    EXPECT_EQ(vorbis.channels, 2);
    EXPECT_EQ(vorbis.frequency, 44100);
    EXPECT_EQ(vorbis.samples, 22050);

    const AudioFacts opus = ReadAudioFacts(Encoded("ogg", "libopus", 48000, 1));
    EXPECT_EQ(opus.frequency, 48000);
    EXPECT_EQ(opus.channels, 1);
    EXPECT_NEAR(static_cast<double>(opus.samples), 24000, 480);

    // The encoder's header frame says how much it added at both ends.
    const AudioFacts mp3 = ReadAudioFacts(Encoded("mp3", "libmp3lame", 22050, 1));
    EXPECT_EQ(mp3.encoding, AudioEncoding::Mp3);
    EXPECT_EQ(mp3.frequency, 22050);
    EXPECT_EQ(mp3.channels, 1);
    EXPECT_EQ(mp3.samples, 11025);

    // Without one (a stream cannot go back to write it), every frame counts whole.
    const std::string plain =
        RunPeer({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=sample_rate=44100:duration=0.5", "-ac", "2",
                 "-c:a", "libmp3lame", "-f", "mp3", "pipe:1"});
    const AudioFacts frames = ReadAudioFacts(AsBytes(plain));
    EXPECT_EQ(frames.frequency, 44100);
    EXPECT_EQ(frames.channels, 2);
    EXPECT_EQ(frames.samples % 1152, 0);
    EXPECT_NEAR(static_cast<double>(frames.samples), 22050, 3 * 1152);
}

TEST(AudioFacts, OtherFilesAndCutOnesAreRefused) {
    EXPECT_EQ(ErrorOf([] { ReadAudioFacts(AsBytes("hello")); }), "The sound is neither WAV, Ogg nor MP3");
    Bytes wav = PythonWav(1, 2, 8000, 100);
    wav.resize(wav.size() - 10);
    EXPECT_EQ(ErrorOf([&] { ReadAudioFacts(wav); }), "The sound is cut short");
    Bytes ogg = Encoded("ogg", "libvorbis", 44100, 1);
    ogg.resize(30);
    EXPECT_EQ(ErrorOf([&] { ReadAudioFacts(ogg); }), "The sound is cut short");
    EXPECT_EQ(ErrorOf([] { ReadAudioFacts(AsBytes(std::string_view("RIFF\x04\0\0\0WAVE", 12))); }),
              "The WAV file has no data");
}

TEST(AudioClipTest, KeepsItsFileAndKnowsItsLength) {
    support::StartDrivenPlatform();
    const Bytes wav = PythonWav(2, 2, 16000, 8000);
    const Ref<AudioClip> clip = AudioClip::Decode(wav);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 16000);
    EXPECT_TRUE(std::ranges::equal(clip->file(), wav));
}

}  // namespace
}  // namespace platform
