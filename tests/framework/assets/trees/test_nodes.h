#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/assets/trees/tree_core.h"

namespace keln::test {

/// A node family as game code declares one, with fields of its own and a count of its releases.
class TestNode : public RuntimeTreeArray<TestNode> {
public:
    int32_t value = 0;
    std::string label;
    int* released = nullptr;
    bool failOnRelease = false;

protected:
    void DoDispose() override {
        if (released) ++*released;
        if (failOnRelease) throw InvalidOperationError("cannot let go");
    }
};

/// Another family.
class OtherNode : public GenericTreeArray<OtherNode> {};

inline std::vector<std::shared_ptr<TreeCore>> Nodes(std::initializer_list<std::shared_ptr<TreeCore>> nodes) {
    return nodes;
}

}  // namespace keln::test
