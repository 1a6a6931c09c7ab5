#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/vocabulary.h"

namespace keln {

/// One step of a longer piece of work over a shared context, which a step may replace.
template <class T>
class ISubTask {
public:
    virtual ~ISubTask() = default;
    virtual void Enter(T& ctx) = 0;
    /// True while the step is still running.
    virtual bool MoveNext(T& ctx) = 0;
    /// What a sequence shows of it: by default its type.
    virtual std::string ToString() const { return detail::TypeName(typeid(*this)); }
};

/// Sub-steps run one after another over one context. A child that ends hands over to the next within the same
/// `MoveNext`, so no call is lost between them. Belongs to the thread that drives it.
template <class T>
class TaskSequence : public ISubTask<T> {
public:
    TaskSequence& Add(std::shared_ptr<ISubTask<T>> task) {
        _children.push_back(std::move(task));
        return *this;
    }

    int32_t GetIndex() const { return _index; }
    /// Null past the end.
    std::shared_ptr<ISubTask<T>> GetCurrent() const {
        return _index >= 0 && static_cast<size_t>(_index) < _children.size() ? _children[_index] : nullptr;
    }

    void Enter(T& ctx) override {
        _index = 0;
        if (!_children.empty()) _children[0]->Enter(ctx);
    }

    bool MoveNext(T& ctx) override {
        if (static_cast<size_t>(_index) >= _children.size()) return false;
        while (!_children[_index]->MoveNext(ctx)) {
            if (static_cast<size_t>(++_index) >= _children.size()) return false;
            _children[_index]->Enter(ctx);
        }
        return true;
    }

    /// The type on a line of its own, then one line per child, the current one marked "ok".
    std::string ToString() const override {
        std::string text = detail::TypeName(typeid(*this)) + "\r\n";
        for (size_t index = 0; index < _children.size(); ++index) {
            const std::string child = _children[index] ? _children[index]->ToString() : "null";
            if (static_cast<int32_t>(index) == _index) {
                text += fmt::format("{0} : {1} \t ok \r\n", index, child);
            } else {
                text += fmt::format("{0} : {1} \r\n", index, child);
            }
        }
        return text;
    }

private:
    std::vector<std::shared_ptr<ISubTask<T>>> _children;
    int32_t _index = 0;
};

}  // namespace keln
