#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/graphics/texture.h"
#include "platform/media/video_decoder.h"
#include "platform/scene/behaviour.h"

namespace platform {

enum class VideoSource : int32_t { VideoClip, Url };

/// Plays a video from an address into a texture of its own. `Prepare` opens it in the background; from then on each
/// frame shows the picture that is due by the frame's unscaled clock. Main thread only.
class VideoPlayer : public Behaviour {
public:
    /// Only `Url` plays.
    VideoSource source = VideoSource::Url;
    bool isLooping = false;
    /// Plays when it is enabled.
    bool playOnAwake = true;
    float playbackSpeed = 1;

    const std::string& url() const { return url_; }
    /// Another address closes the video that was open.
    void setUrl(std::string url);

    /// Starts opening, unless it is open or opening. Failure is logged and reported through `errorReceived`.
    void Prepare();
    bool isPrepared() const { return stream_ != nullptr; }
    /// Prepares first when it must, and starts as soon as it is prepared.
    void Play();
    void Pause();
    /// Closes the video; its texture goes.
    void Stop();
    /// From `Play` until `Pause`, `Stop` or an end without `isLooping`.
    bool isPlaying() const { return playing_; }

    /// The picture shown, from the first picture of a prepared video on; null before.
    Ref<Texture> texture() const { return texture_; }
    /// Seconds into the video.
    double time() const { return clock_; }
    /// The index of the picture shown, or -1.
    int64_t frame() const { return frame_; }
    int32_t width() const { return stream_ ? stream_->width() : 0; }
    int32_t height() const { return stream_ ? stream_->height() : 0; }
    double length() const { return stream_ ? stream_->length() : 0; }
    double frameRate() const { return stream_ ? stream_->frameRate() : 0; }

    /// The last picture has been shown, whether it loops or not.
    Event<Ref<VideoPlayer>> loopPointReached;
    Event<Ref<VideoPlayer>> prepareCompleted;
    Event<Ref<VideoPlayer>, std::string> errorReceived;

    /// For the frame.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Opening;

    void TakeOpened();
    void Fail(const std::string& message);
    /// Puts `pending_` into the texture.
    void Show();
    /// Reads the next picture into `pending_`; false at the end.
    bool ReadAhead();

    std::string url_;
    std::shared_ptr<Opening> opening_;
    std::unique_ptr<VideoStream> stream_;
    Ref<PixelTexture> texture_;
    VideoFrame pending_;
    bool hasPending_ = false;
    double shownAt_ = 0;
    bool atEnd_ = false;
    double endsAt_ = 0;
    bool playing_ = false;
    double clock_ = 0;
    int64_t frame_ = -1;
};

}  // namespace platform
