/*
 * Fills each line cluster by cluster and wraps at the last place that allowed a break, or inside a
 * word if there was none. `next_` carries the position between calls, so `done` should be asked
 * before each `Next`.
 */
#include "platform/text/line_breaker.h"

namespace platform {

using Kind = TextCluster::Kind;

bool LineBreaker::MayBreakBefore(size_t index) const {
    const Kind before = clusters_[index - 1].kind;
    if (clusters_[index].kind == Kind::Ideograph || before == Kind::Space) return true;
    // A hyphen that begins a word is a minus sign, and stays with its number.
    return before == Kind::Hyphen && index >= 2 && clusters_[index - 2].kind == Kind::Letter;
}

BrokenLine LineBreaker::Next() {
    const size_t begin = next_;
    std::optional<BrokenLine> lastChance;
    float pen = 0;
    float inked = 0;
    size_t index = begin;
    for (; index < clusters_.size() && clusters_[index].kind != Kind::LineBreak; ++index) {
        const TextCluster& cluster = clusters_[index];
        const bool isInk = cluster.kind != Kind::Space;
        // Spaces never cause a wrap. The first cluster is taken even if too wide, so that each
        // call advances.
        if (isInk && index > begin) {
            if (MayBreakBefore(index)) lastChance = {begin, index, inked, true, false};
            if (pen + cluster.advance > limit_) {
                const BrokenLine line = lastChance.value_or(BrokenLine{begin, index, inked, true, true});
                next_ = line.end;
                return line;
            }
        }
        pen += cluster.advance;
        if (isInk) inked = pen;
    }
    // Steps over the line break, or past the end, which makes `done` true.
    next_ = index + 1;
    return {begin, index, pen > limit_ ? inked : pen};
}

}  // namespace platform
