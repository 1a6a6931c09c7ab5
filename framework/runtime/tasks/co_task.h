#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// A task that runs on its own and that its caller polls once per frame: loaders, load tasks and start-up tasks.
class ICoTask {
public:
    virtual ~ICoTask() = default;
    /// 0 to 1.
    virtual float progress() const = 0;
    /// True once it has ended, in success or in error.
    virtual bool isDone() const = 0;
    virtual bool error() const = 0;
    virtual std::string errmsg() const = 0;
};

class IProgressBar;

/// Something whose progress a bar can show; download requests are.
class IProgressable {
public:
    virtual ~IProgressable() = default;
    virtual std::string description() const = 0;
    virtual float currentValue() const = 0;
    virtual float totalValue() const = 0;
    virtual std::shared_ptr<IProgressBar> progressBar() const = 0;
    virtual void setProgressBar(std::shared_ptr<IProgressBar> bar) = 0;
};

/// A progress display. Game code supplies it; the download requests report to it when one is set.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual void Start(const std::shared_ptr<IProgressable>& unit) = 0;
    virtual void Add(const std::shared_ptr<IProgressable>& unit) = 0;
    virtual void Remove(const std::shared_ptr<IProgressable>& unit) = 0;
    virtual void Error(const std::shared_ptr<IProgressable>& unit) = 0;
    virtual void Error(const std::string& message) = 0;
    virtual void Update() = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void SetPhase(int32_t phase) = 0;
    virtual void Clear() = 0;
    virtual void Dispose() = 0;
};

}  // namespace keln
