#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/assets/trees/tree_core.h"
#include "framework/assets/trees/tree_factory.h"
#include "framework/foundation/runtime/global_logger.h"
#include "tests/support/log_capture.h"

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

/// Empties the tree factory when it goes: what a test registers there is the process's, and the next test starts
/// with no family registered.
struct RegisteredFamilies {
    RegisteredFamilies() = default;
    RegisteredFamilies(const RegisteredFamilies&) = delete;
    RegisteredFamilies& operator=(const RegisteredFamilies&) = delete;
    ~RegisteredFamilies() { TreeFactory::Reset(); }
};

/// Another family.
class OtherNode : public GenericTreeArray<OtherNode> {};

inline std::vector<std::shared_ptr<TreeCore>> Nodes(std::initializer_list<std::shared_ptr<TreeCore>> nodes) {
    return nodes;
}

/// Prints what the framework's log holds, and gives the first line of each message of that type, each followed by "|".
inline std::string FirstLines(const support::LogCapture& log, LogType type) {
    GlobalLogger::Release();
    std::string all;
    for (const std::string& line : log.messages(type)) all += line.substr(0, line.find("\r\n")) + "|";
    return all;
}

}  // namespace keln::test
