#pragma once

#include "framework/foundation/vocabulary.h"

namespace keln {

/// Something that takes one step per pass of a ticker list. `now` is in seconds, as a rule the frame's UTC time.
class ITicker {
public:
    virtual ~ITicker() = default;
    virtual void Tick(double now) = 0;
};

/// A ticker with a life of its own: the runners of behaviour trees extend it. Nothing here implements it.
class IRunner : public ITicker {
public:
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool Done() const = 0;
};

}  // namespace keln
