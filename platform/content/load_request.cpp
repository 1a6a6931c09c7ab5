#include "platform/content/load_request.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"
#include "platform/core/thread_pool.h"

namespace platform {

struct LoadRequest::Job {
    void Run(const Work& work) {
        try {
            completion = work([this](float share) { progress = share; });
        } catch (const std::exception&) {
            completion = [fault = std::current_exception()]() -> Ref<Object> { std::rethrow_exception(fault); };
        }
        isOver = true;
    }

    std::atomic<float> progress = 0;
    /// Hands `completion` over to the main thread.
    std::atomic<bool> isOver = false;
    Completion completion;
};

LoadRequest::LoadRequest(Work work) : job_(std::make_shared<Job>()) {
    const Action task = [job = job_, work = std::move(work)] { job->Run(work); };
    if (!ThreadPool::Run(task)) task();
}

bool LoadRequest::isDone() const {
    if (job_ && job_->isOver) {
        const Completion completion = std::exchange(std::exchange(job_, nullptr)->completion, {});
        Log::Guard(nullptr, [&] { result_ = completion(); });
    }
    return !job_;
}

float LoadRequest::progress() const { return isDone() ? 1 : std::min(job_->progress.load(), 0.99f); }

}  // namespace platform
