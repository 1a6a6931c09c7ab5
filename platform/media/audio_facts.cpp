#include <fmt/core.h>

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/media/audio_clip.h"

// The three formats are read only as far as their headers, which is all that playing needs to know in advance.

namespace platform {
namespace {

template <class T>
T Little(ByteSpan bytes, size_t at) {
    if (at + sizeof(T) > bytes.size()) throw FormatError("The sound is cut short");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

bool StartsWith(ByteSpan bytes, size_t at, std::string_view tag) {
    return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

AudioFacts ReadWav(ByteSpan file) {
    AudioFacts facts{.encoding = AudioEncoding::Wav};
    int32_t blockAlign = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        const auto size = Little<uint32_t>(file, at + 4);
        const size_t body = at + 8;
        if (size > file.size() - body) throw FormatError("The sound is cut short");
        if (StartsWith(file, at, "fmt ")) {
            const auto format = Little<uint16_t>(file, body);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                throw FormatError(fmt::format("The WAV encoding {} is not supported", format));
            }
            facts.channels = Little<uint16_t>(file, body + 2);
            facts.frequency = static_cast<int32_t>(Little<uint32_t>(file, body + 4));
            blockAlign = Little<uint16_t>(file, body + 12);
        } else if (StartsWith(file, at, "data")) {
            if (blockAlign <= 0 || facts.channels <= 0 || facts.frequency <= 0) {
                throw FormatError("The WAV file has no usable format before its data");
            }
            facts.samples = size / blockAlign;
            return facts;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    throw FormatError("The WAV file has no data");
}

/// The granule position of the last page: the sample count of Vorbis, and of Opus at 48 kHz.
int64_t LastGranule(ByteSpan file) {
    for (size_t at = file.size() >= 27 ? file.size() - 27 : 0;; --at) {
        if (StartsWith(file, at, "OggS")) return Little<int64_t>(file, at + 6);
        if (at == 0) return 0;
    }
}

AudioFacts ReadOgg(ByteSpan file) {
    const size_t segments = Little<uint8_t>(file, 26);
    const size_t packet = 27 + segments;
    if (packet + 19 > file.size()) throw FormatError("The sound is cut short");
    AudioFacts facts{.encoding = AudioEncoding::Ogg};
    int64_t skipped = 0;
    if (StartsWith(file, packet, "\x01vorbis")) {
        facts.channels = Little<uint8_t>(file, packet + 11);
        facts.frequency = static_cast<int32_t>(Little<uint32_t>(file, packet + 12));
    } else if (StartsWith(file, packet, "OpusHead")) {
        facts.channels = Little<uint8_t>(file, packet + 9);
        skipped = Little<uint16_t>(file, packet + 10);
        facts.frequency = 48000;
    } else {
        throw FormatError("The Ogg file holds neither Vorbis nor Opus");
    }
    if (facts.channels <= 0 || facts.frequency <= 0) throw FormatError("The Ogg file has no usable format");
    facts.samples = std::max<int64_t>(LastGranule(file) - skipped, 0);
    return facts;
}

struct Mp3Frame {
    int32_t bytes;
    int32_t samples;
    int32_t frequency;
    int32_t channels;
};

/// Zero bytes when there is no frame header of layer III at `at`.
Mp3Frame ReadMp3Frame(ByteSpan file, size_t at) {
    if (at + 4 > file.size() || file[at] != 0xFF || (file[at + 1] & 0xE0) != 0xE0) return {};
    const int version = (file[at + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (file[at + 1] >> 1) & 3;    // 1: III
    const int bitrateIndex = file[at + 2] >> 4;
    const int rateIndex = (file[at + 2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return {};
    static constexpr int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool first = version == 3;
    const int frequency = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kBitrates[first ? 0 : 1][bitrateIndex] * 1000;
    const int padding = (file[at + 2] >> 1) & 1;
    const int samples = first ? 1152 : 576;
    return {.bytes = samples / 8 * bitrate / frequency + padding,
            .samples = samples,
            .frequency = frequency,
            .channels = (file[at + 3] >> 6) == 3 ? 1 : 2};
}

uint32_t Big(ByteSpan bytes, size_t at) {
    const auto value = Little<uint32_t>(bytes, at);
    return __builtin_bswap32(value);
}

/// The samples that an encoder's header frame ("Xing" or "Info") counts: its frames, less the encoder's delay and
/// padding when it gives them. 0 when the first frame is sound.
int64_t HeaderFrameSamples(ByteSpan file, size_t at, const Mp3Frame& frame) {
    const bool first = frame.samples == 1152, mono = frame.channels == 1;
    const size_t tag = at + 4 + (first ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (!StartsWith(file, tag, "Xing") && !StartsWith(file, tag, "Info")) return 0;
    const uint32_t flags = Big(file, tag + 4);
    if (!(flags & 1)) return 0;
    const int64_t frames = Big(file, tag + 8);
    size_t extension = tag + 12 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    int64_t trimmed = 0;
    // The encoder's extension holds the delay and the padding, twelve bits each, 21 bytes in.
    if (extension + 24 <= file.size()) {
        extension += 21;
        const int64_t delay = file[extension] << 4 | file[extension + 1] >> 4;
        const int64_t padding = (file[extension + 1] & 0x0F) << 8 | file[extension + 2];
        trimmed = delay + padding;
    }
    return std::max<int64_t>(frames * frame.samples - trimmed, 1);
}

AudioFacts ReadMp3(ByteSpan file) {
    size_t at = 0;
    if (StartsWith(file, 0, "ID3")) {
        // The tag's size is written seven bits to a byte.
        uint32_t size = 0;
        for (size_t i = 6; i < 10; ++i) size = size << 7 | (Little<uint8_t>(file, i) & 0x7F);
        at = 10 + size;
    }
    AudioFacts facts{.encoding = AudioEncoding::Mp3};
    for (Mp3Frame frame = ReadMp3Frame(file, at); frame.bytes > 0; frame = ReadMp3Frame(file, at)) {
        if (facts.frequency == 0) {
            facts.frequency = frame.frequency;
            facts.channels = frame.channels;
            if (const int64_t counted = HeaderFrameSamples(file, at, frame); counted > 0) {
                facts.samples = counted;
                return facts;
            }
        }
        facts.samples += frame.samples;
        at += static_cast<size_t>(frame.bytes);
    }
    if (facts.frequency == 0) throw FormatError("The MP3 file has no frames");
    return facts;
}

bool LooksLikeMp3(ByteSpan file) { return StartsWith(file, 0, "ID3") || ReadMp3Frame(file, 0).bytes > 0; }

}  // namespace

AudioFacts ReadAudioFacts(ByteSpan file) {
    if (StartsWith(file, 0, "RIFF") && StartsWith(file, 8, "WAVE")) return ReadWav(file);
    if (StartsWith(file, 0, "OggS")) return ReadOgg(file);
    if (LooksLikeMp3(file)) return ReadMp3(file);
    throw FormatError("The sound is neither WAV, Ogg nor MP3");
}

}  // namespace platform
