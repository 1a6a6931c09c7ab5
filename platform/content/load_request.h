#pragma once

#include <memory>

#include "platform/core/delegate.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

/// A load whose slow part runs on the thread pool. The rest happens on the main thread, in the first call here that
/// finds that part over; so a request that nobody asks again makes nothing. Main thread only.
class LoadRequest : public Operation {
public:
    /// The main thread's part.
    using Completion = Delegate<Ref<Object>()>;
    /// The slow part. It may tell how far it is, from 0 to 1.
    using Work = Delegate<Completion(const Delegate<void(float)>& onProgress)>;

    /// What either part throws is logged, and the result is none.
    explicit LoadRequest(Work work);
    /// One that is done already.
    explicit LoadRequest(Ref<Object> result) : result_(result) {}

    bool isDone() const override;
    /// Never falls, and is 1 only when it is done.
    float progress() const;

protected:
    /// None until it is done.
    Ref<Object> result() const { return isDone() ? result_ : nullptr; }

private:
    struct Job;

    mutable std::shared_ptr<Job> job_;
    mutable Ref<Object> result_;
};

}  // namespace platform
