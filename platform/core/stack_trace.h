#pragma once

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

/// The calls that led to one point of one thread. Capturing is cheap; names are looked up only when asked for, on any
/// thread.
class StackTrace {
public:
    static StackTrace Capture();

    /// Qualified function names, innermost first. There are no addresses, so one fault reads the same in every run.
    /// The frames that only made the trace (error constructors, the log) are left out.
    std::vector<std::string> Functions() const;
    /// The same, each followed by a line feed.
    std::string ToString() const;

private:
    std::array<void*, 48> returnAddresses_{};
    int depth_ = 0;
};

/// A C++ type's name as it is written in source.
std::string CppName(const std::type_info& type);

}  // namespace platform
