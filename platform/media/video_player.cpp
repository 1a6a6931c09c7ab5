#include "platform/media/video_player.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/animation/frame_players.h"
#include "platform/core/error.h"
#include "platform/core/thread_pool.h"
#include "platform/device/frame_time.h"

namespace platform {
namespace {

VideoDecoding*& InstalledDecoding() {
    static VideoDecoding* decoding = nullptr;
    return decoding;
}

FramePlayers<VideoPlayer>& Players() {
    static FramePlayers<VideoPlayer> players([](VideoPlayer& player) { player.Advance(Time::unscaledDeltaTime()); });
    return players;
}

}  // namespace

VideoDecoding* VideoDecoding::Installed() { return InstalledDecoding(); }

void VideoDecoding::Install(VideoDecoding* decoding) { InstalledDecoding() = decoding; }

/// Shared with the thread that opens the video, which may outlast the player.
struct VideoPlayer::Opening {
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<VideoStream> stream;
    std::string error;
};

void VideoPlayer::setUrl(std::string url) {
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
}

void VideoPlayer::Prepare() {
    if (stream_ || opening_) return;
    VideoDecoding* decoding = VideoDecoding::Installed();
    if (!decoding) return Fail("No video can be played on this device");
    if (source != VideoSource::Url) return Fail("A video player plays only from an address");
    if (url_.empty()) return Fail("The video player has no address");
    opening_ = std::make_shared<Opening>();
    ThreadPool::Run([opening = opening_, decoding, url = url_] {
        std::unique_ptr<VideoStream> stream;
        std::string error;
        try {
            stream = decoding->Open(url);
        } catch (const std::exception& exception) {
            error = exception.what();
        }
        const std::lock_guard lock(opening->mutex);
        opening->stream = std::move(stream);
        opening->error = std::move(error);
        opening->done = true;
    });
}

void VideoPlayer::TakeOpened() {
    std::unique_ptr<VideoStream> stream;
    std::string error;
    {
        const std::lock_guard lock(opening_->mutex);
        if (!opening_->done) return;
        stream = std::move(opening_->stream);
        error = std::move(opening_->error);
    }
    opening_.reset();
    if (!stream) return Fail(error.empty() ? "The video cannot be opened" : error);
    stream_ = std::move(stream);
    clock_ = 0;
    frame_ = -1;
    atEnd_ = false;
    if (ReadAhead()) {
        texture_ = Create<PixelTexture>(std::max(pending_.width, 1), std::max(pending_.height, 1));
        texture_->setName(url_);
        Show();
    }
    prepareCompleted.InvokeGuarded(this);
}

void VideoPlayer::Fail(const std::string& message) {
    Log::Error(fmt::format("{}: {}", url_, message), this);
    errorReceived.InvokeGuarded(this, message);
}

bool VideoPlayer::ReadAhead() {
    if (hasPending_) return true;
    try {
        hasPending_ = stream_->Next(pending_);
    } catch (const std::exception& exception) {
        hasPending_ = false;
        Fail(exception.what());
    }
    return hasPending_;
}

void VideoPlayer::Show() {
    if (texture_->width() != pending_.width || texture_->height() != pending_.height) {
        texture_->Resize(pending_.width, pending_.height);
    }
    const std::span<uint8_t> bytes = texture_->bytes();
    std::memcpy(bytes.data(), pending_.pixels.data(), std::min(bytes.size(), pending_.pixels.size()));
    texture_->Apply();
    shownAt_ = pending_.time;
    hasPending_ = false;
    ++frame_;
}

void VideoPlayer::Play() {
    playing_ = true;
    Prepare();
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = false;
    opening_.reset();
    stream_.reset();
    Destroy(texture_);
    texture_ = nullptr;
    hasPending_ = atEnd_ = false;
    clock_ = 0;
    frame_ = -1;
}

void VideoPlayer::Advance(float seconds) {
    if (opening_) TakeOpened();
    if (!playing_ || !stream_) return;
    clock_ += seconds * playbackSpeed;
    while (!atEnd_) {
        if (!ReadAhead()) {
            // The last picture stays for as long as one picture lasts.
            const double rate = stream_ ? stream_->frameRate() : 0;
            endsAt_ = shownAt_ + (rate > 0 ? 1 / rate : 0);
            atEnd_ = true;
            break;
        }
        if (pending_.time > clock_) return;
        Show();
    }
    if (!stream_ || clock_ < endsAt_) return;
    if (isLooping) {
        stream_->Rewind();
        clock_ = 0;
        atEnd_ = false;
        if (ReadAhead()) Show();
    } else {
        playing_ = false;
    }
    loopPointReached.InvokeGuarded(this);
}

void VideoPlayer::OnEnable() {
    Players().Add(this);
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Players().Remove(this); }

void VideoPlayer::OnDestroy() { Stop(); }

}  // namespace platform
