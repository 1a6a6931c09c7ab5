#pragma once

#include <span>

#include "platform/text/shaped_text.h"

namespace platform {

struct BrokenLine {
    /// Its clusters, without the line break that ends it.
    size_t begin = 0;
    size_t end = 0;
    /// In ems, without spaces that hang over the end.
    float width = 0;
    /// It ends because nothing more fitted.
    bool wrapped = false;
    bool splitsWord = false;
};

/// Walks the lines of a text, filling each as far as it goes. A word wider than the limit is split; even an empty text
/// has one line, and a final line break begins another. The clusters must outlive the walk.
class LineBreaker {
public:
    /// `limit` is in ems, and may be infinite.
    LineBreaker(std::span<const TextCluster> clusters, float limit) : clusters_(clusters), limit_(limit) {}

    bool done() const { return next_ > clusters_.size(); }
    BrokenLine Next();

private:
    bool MayBreakBefore(size_t index) const;

    std::span<const TextCluster> clusters_;
    float limit_;
    size_t next_ = 0;
};

}  // namespace platform
