#pragma once

#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// The mark of work that runs asynchronously. It has no operations.
class IAsyncTask {
public:
    virtual ~IAsyncTask() = default;
};

/// A base for named asynchronous work. Nothing here derives from it; game code does.
class AsycTaskCore : public IAsyncTask {
public:
    AsycTaskCore() = default;
    explicit AsycTaskCore(std::string name) : _name(std::move(name)) {}

    virtual void RunAsync() = 0;
    virtual void Run() = 0;
    virtual bool printElapseTime() const { return _printElapseTime; }
    virtual void setPrintElapseTime(bool print) { _printElapseTime = print; }
    virtual bool complete() const { return _complete; }
    void setComplete(bool done) { _complete = done; }

    const std::string& name() const { return _name; }

    /// They measure nothing.
    void StartWatch() {}
    void StopWatch() {}

private:
    std::string _name;
    bool _printElapseTime = true;
    bool _complete = false;
};

}  // namespace keln
