#pragma once

#include <string_view>

#include "platform/net/http_stream.h"

namespace platform {

/// Reads objects from an object-storage service, always over https. Any thread. Neither the key id nor the secret
/// appears in an error.
class ObjectStorage {
public:
    /// `endpoint` is a host with an optional port. A scheme in front of it is ignored.
    ObjectStorage(std::string endpoint, std::string accessKeyId, std::string accessKeySecret);

    /// Blocks and fails as `HttpStream::Open` does. Redirects are not followed, and a reply in which a cut could not
    /// be noticed fails as one.
    HttpStream GetObject(std::string_view bucket, std::string_view key, std::stop_token stop = {}) const;

private:
    std::string AddressOf(std::string_view bucket, std::string_view key) const;

    std::string endpoint_;
    std::string accessKeyId_;
    std::string accessKeySecret_;
};

}  // namespace platform
