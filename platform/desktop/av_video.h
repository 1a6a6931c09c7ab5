#pragma once

#include "platform/media/video_decoder.h"

namespace platform {

/// Opens local files and http and https addresses with the system's video libraries, and nothing else: a text that
/// names another protocol is refused. Any thread may open.
class AvVideo final : public VideoDecoding {
public:
    AvVideo();

    std::unique_ptr<VideoStream> Open(const std::string& url) override;
};

}  // namespace platform
