#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

/// Steps the routines of behaviours when their waits are over, in the order in which they were started. For the frame
/// loop. Main thread only.
class RoutineScheduler {
public:
    /// The points of the frame at which routines resume.
    enum class Point { FixedStep, Update, EndOfFrame };

    static RoutineScheduler& Get();

    /// Runs the first step now. `owner` is only the context of an exception's log line.
    void Start(Routine routine, Ref<Object> owner);
    void Resume(Point point);

private:
    struct Task {
        Routine routine;
        Ref<Object> owner;
        int64_t yieldedInFrame = 0;
        /// For a wait of seconds, on that wait's clock.
        double dueTime = 0;

        void Step();
        bool IsDue(Point point) const;
    };

    std::vector<Task> tasks_;
};

}  // namespace platform
