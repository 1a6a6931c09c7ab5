#pragma once

#include <cstdint>

#include "framework/entity/core/bt_context.h"
#include "framework/foundation/vocabulary.h"
#include "platform/math/random.h"

namespace keln {

/// What a composite keeps per run: its start delay, waited in scaled time.
class CompositeContext : public BTContext {
public:
    /// The time of the last delay step.
    double previous = 0;
    /// Scaled time waited so far.
    double passTime = 0;

protected:
    void Clean() override;
};

/// The context of the parallel composites.
class DefaultComponentContext final : public CompositeContext {};

/// The context of the sequences: the child being run.
class IndexComponentContext final : public CompositeContext {
public:
    int32_t index = 0;

protected:
    void Clean() override;
};

/// The context of a repeat decorator: its passes and its own generator. It is never cleaned.
class RepeatContext final : public BTContext {
public:
    int32_t maxLoops = 0;
    int32_t currentLoops = 0;
    bool isPause = false;
    Random randome;
};

/// The context of a wait decorator, in seconds of scaled time.
class WaitContext final : public BTContext {
public:
    double startTime = 0;
    double passTime = 0;
    double due = 0;

protected:
    void Clean() override;
};

}  // namespace keln
