#pragma once

#include <memory>
#include <string>

#include "platform/core/bytes.h"

namespace platform {

/// One picture of a video, as RGBA rows from the bottom one up, as textures hold them.
struct VideoFrame {
    /// Seconds from the start of the video at which it is shown.
    double time = 0;
    int32_t width = 0;
    int32_t height = 0;
    Bytes pixels;
};

/// An open video, read picture by picture. It belongs to one thread at a time.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    /// Seconds; 0 when the file does not say.
    virtual double length() const = 0;
    /// Pictures per second; 0 when the file does not say.
    virtual double frameRate() const = 0;
    /// The next picture, reusing `frame`'s bytes. False at the end. Throws `Error` for a damaged video.
    virtual bool Next(VideoFrame& frame) = 0;
    /// Back to the first picture.
    virtual void Rewind() = 0;
};

/// Whatever opens videos. With none installed, no video can be prepared. Install and open from the main thread;
/// `Open` itself may run on any thread.
class VideoDecoding {
public:
    virtual ~VideoDecoding() = default;

    static VideoDecoding* Installed();
    /// The caller keeps it alive until it installs another, or null, and until every stream it opened is gone.
    static void Install(VideoDecoding* decoding);

    /// A local path, or an http or https address. Throws `Error` with the reason when it cannot be played.
    virtual std::unique_ptr<VideoStream> Open(const std::string& url) = 0;
};

}  // namespace platform
