#pragma once

#include "framework/entity/core/behavior_status.h"

namespace keln {

/// The per-run state of one tree node: its stored status and whatever the node kind keeps between updates. Lives in
/// a work data, which owns it. Main thread only.
class IBTContext {
public:
    virtual ~IBTContext() = default;
    virtual CompStatus status() const = 0;
    virtual void setStatus(CompStatus value) = 0;
    /// Back to the initial state.
    virtual void Reset() = 0;
    /// Releases what the context holds, keeping its status.
    virtual void Stop() = 0;
};

/// The base of every node context. A context is dirty once a status other than IDLE was written since it was last
/// cleaned; only a dirty context is cleaned, so a node that never started pays nothing on reset.
class BTContext : public IBTContext {
public:
    CompStatus status() const override { return _status; }
    void setStatus(CompStatus value) override {
        _status = value;
        if (value != CompStatus::IDLE) _dirty = true;
    }
    /// Cleans when dirty, then IDLE (left clean).
    void Reset() override;
    /// Cleans when dirty; the status stays.
    void Stop() override;

    bool dirty() const { return _dirty; }

protected:
    /// Drops what the node kind holds (a child index, a routine, a script object, a sub-controller).
    virtual void Clean() {}

private:
    CompStatus _status = CompStatus::IDLE;
    bool _dirty = false;
};

/// A context with the status only.
class DefaultContext final : public BTContext {};

}  // namespace keln
