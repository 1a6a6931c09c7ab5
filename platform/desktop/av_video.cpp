/*
 * Decodes a video with FFmpeg and hands out its pictures as RGBA frames. Opening picks the best
 * video stream and readies a decoder for it. Next takes pictures from the decoder, feeds it
 * packets only when it asks for more, and converts each picture into the caller's frame. The
 * packet, picture and scaler are reused between frames, so calls on one stream must not overlap.
 * Rewind seeks back and clears the decoder, after which Next starts over.
 */
#include "platform/desktop/av_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <fmt/core.h>

#include "platform/core/error.h"

namespace platform {
namespace {

/// A text from a catalogue or a server decides which file is read, but not how: these are all it may reach.
constexpr const char* kProtocols = "file,http,https,tcp,tls";

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code it does not know, av_strerror still writes a generic text, so its result needs no
    // check.
    av_strerror(code, text, sizeof(text));
    return text;
}

[[noreturn]] void Fail(std::string_view what, int code) { throw Error(fmt::format("{}: {}", what, Describe(code))); }

template <class T, void (*Free)(T**)>
struct Freed {
    // FFmpeg's free functions take the pointer's address in order to null it. Here they null the
    // deleter's own parameter, which nobody reads afterwards.
    void operator()(T* pointer) const { Free(&pointer); }
};

using FormatContext = std::unique_ptr<AVFormatContext, Freed<AVFormatContext, avformat_close_input>>;
using CodecContext = std::unique_ptr<AVCodecContext, Freed<AVCodecContext, avcodec_free_context>>;
using Packet = std::unique_ptr<AVPacket, Freed<AVPacket, av_packet_free>>;
using Picture = std::unique_ptr<AVFrame, Freed<AVFrame, av_frame_free>>;

struct ScaleFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

class AvStream final : public VideoStream {
public:
    explicit AvStream(const std::string& url) {
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
        // In microseconds: a server that stops answering ends the video rather than the wait.
        av_dict_set(&options, "rw_timeout", "15000000", 0);
        AVFormatContext* opened = nullptr;
        const int code = avformat_open_input(&opened, url.c_str(), nullptr, &options);
        // Opening leaves the options it did not use in the dictionary. They are freed before the
        // check, which may throw.
        av_dict_free(&options);
        if (code < 0) Fail(fmt::format("The video {} cannot be opened", url), code);
        // Owned only from here on: a failed avformat_open_input has already freed its context.
        format_.reset(opened);
        if (const int found = avformat_find_stream_info(format_.get(), nullptr); found < 0) {
            Fail("The video cannot be read", found);
        }
        const AVCodec* decoder = nullptr;
        index_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (index_ < 0) Fail("The file holds no video", index_);
        const AVStream& stream = *format_->streams[index_];
        codec_.reset(avcodec_alloc_context3(decoder));
        if (!codec_) throw Error("Out of memory for a video");
        // Brings over what the container knows of the stream, such as H.264 headers kept outside
        // the packets. The decoder needs it before it is opened.
        if (const int copied = avcodec_parameters_to_context(codec_.get(), stream.codecpar); copied < 0) {
            Fail("The video cannot be decoded", copied);
        }
        if (const int started = avcodec_open2(codec_.get(), decoder, nullptr); started < 0) {
            Fail("The video cannot be decoded", started);
        }
        if (codec_->width <= 0 || codec_->height <= 0) throw Error("The video has no size");
        // Seconds per timestamp unit: at a time base of 1/90000, a stamp of 180000 is 2 seconds.
        timeBase_ = av_q2d(stream.time_base);
        // Streams may begin at a stamp other than 0; frame times are counted from this one.
        startsAt_ = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        // The average rate is preferred to the stream's base rate. 30000/1001 gives about 29.97,
        // and 0 stands for unknown.
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        // The container counts in AV_TIME_BASE units, so 12500000 is 12.5 seconds; the stream
        // counts in its own time base. 0 means that neither tells.
        length_ = format_->duration != AV_NOPTS_VALUE ? static_cast<double>(format_->duration) / AV_TIME_BASE
                  : stream.duration != AV_NOPTS_VALUE ? static_cast<double>(stream.duration) * timeBase_
                                                      : 0;
        packet_.reset(av_packet_alloc());
        picture_.reset(av_frame_alloc());
        if (!packet_ || !picture_) throw Error("Out of memory for a video");
    }

    int32_t width() const override { return codec_->width; }
    int32_t height() const override { return codec_->height; }
    double length() const override { return length_; }
    double frameRate() const override { return frameRate_; }

    // Asks for a picture before feeding, since one packet may yield several pictures or none.
    // EAGAIN calls for another packet; AVERROR_EOF comes when the last held-back picture is out,
    // and then the result stays false until Rewind.
    bool Next(VideoFrame& frame) override {
        for (;;) {
            const int received = avcodec_receive_frame(codec_.get(), picture_.get());
            if (received == 0) {
                Convert(frame);
                av_frame_unref(picture_.get());
                return true;
            }
            if (received == AVERROR_EOF) return false;
            if (received != AVERROR(EAGAIN)) Fail("The video is damaged", received);
            Feed();
        }
    }

    void Rewind() override {
        // BACKWARD settles on a keyframe at or before the start, as decoding cannot begin between
        // keyframes.
        if (const int code = av_seek_frame(format_.get(), index_, startsAt_, AVSEEK_FLAG_BACKWARD); code < 0) {
            Fail("The video cannot go back to its start", code);
        }
        // Without the flush, a decoder that has reached the end would go on answering AVERROR_EOF.
        avcodec_flush_buffers(codec_.get());
        drained_ = false;
    }

private:
    /// Hands the decoder the next packet of the video, or the end.
    void Feed() {
        // Keeps Next from looping forever if the decoder still asks for packets after it was told
        // of the end.
        if (drained_) throw Error("The video decoder wants more than the end");
        for (;;) {
            const int read = av_read_frame(format_.get(), packet_.get());
            // A failed read counts as the end too. The null packet makes the decoder give up the
            // pictures it holds back for reordering.
            if (read < 0) {
                drained_ = true;
                avcodec_send_packet(codec_.get(), nullptr);
                return;
            }
            // Packets of other streams, such as sound, are dropped and reading goes on.
            const bool ours = packet_->stream_index == index_;
            const int sent = ours ? avcodec_send_packet(codec_.get(), packet_.get()) : 0;
            av_packet_unref(packet_.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) Fail("The video is damaged", sent);
            if (ours) return;
        }
    }

    void Convert(VideoFrame& frame) {
        const int width = picture_->width, height = picture_->height;
        // sws_getCachedContext takes over the old context: it returns it if size and format still
        // match, or frees it and makes another. Hence release() and not get().
        scale_.reset(sws_getCachedContext(scale_.release(), width, height, static_cast<AVPixelFormat>(picture_->format),
                                          width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale_) throw Error("The video's pictures cannot be converted");
        const int stride = width * 4;
        frame.width = width;
        frame.height = height;
        frame.pixels.resize(static_cast<size_t>(stride) * height);
        // Written from the last row up, so that the bottom row comes first, as in a texture.
        uint8_t* rows[4] = {frame.pixels.data() + static_cast<size_t>(stride) * (height - 1)};
        int strides[4] = {-stride};
        sws_scale(scale_.get(), picture_->data, picture_->linesize, 0, height, rows, strides);
        const int64_t stamp = picture_->best_effort_timestamp;
        // With a start of 9000 and a time base of 1/90000, a stamp of 99000 gives 1 second. A
        // picture without a stamp gets 0.
        frame.time = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp - startsAt_) * timeBase_;
    }

    FormatContext format_;
    CodecContext codec_;
    Packet packet_;
    Picture picture_;
    std::unique_ptr<SwsContext, ScaleFree> scale_;
    int index_ = -1;
    double timeBase_ = 0;
    int64_t startsAt_ = 0;
    double frameRate_ = 0;
    double length_ = 0;
    // Set once the decoder has been sent the end; Rewind clears it.
    bool drained_ = false;
};

}  // namespace

// Failures reach the player in the exceptions; the libraries' own lines would only repeat them.
AvVideo::AvVideo() { av_log_set_level(AV_LOG_FATAL); }

std::unique_ptr<VideoStream> AvVideo::Open(const std::string& url) { return std::make_unique<AvStream>(url); }

}  // namespace platform
