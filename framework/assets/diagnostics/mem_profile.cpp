/*
 * Reads the device's memory counters and writes them as megabyte lines; Sample fills one reused
 * buffer through SampleMemory and returns a copy of it.
 */
#include "framework/assets/diagnostics/mem_profile.h"

#include <utility>

#include "platform/core/composite_format.h"
#include "platform/device/memory_counters.h"

namespace keln::MemProfile {
namespace {

std::string& Stream() {
    static std::string stream;
    return stream;
}

}  // namespace

std::string Sample() {
    std::string& stream = Stream();
    stream.clear();
    SampleMemory(stream, 0);
    return stream;
}

void SampleMemory(std::string& sb, int32_t indent) {
    const MemoryCounters counters = Device::SampleMemory();
    const std::pair<std::string_view, int64_t> lines[] = {
        {"Managed Heap Size", counters.heapSize},     {"Managed Used Size", counters.heapUsed},
        {"Total Reserved", counters.totalReserved},   {"Total Unused Reserved", counters.totalUnusedReserved},
        {"Total Allocated", counters.totalAllocated},
    };
    for (const auto& [name, bytes] : lines) {
        // Zero adds no padding, and the test keeps a negative indent from becoming a huge unsigned
        // length.
        if (indent > 0) sb.append(static_cast<size_t>(indent) * INDENT_WIDTH, ' ');
        // Divided as doubles to keep the fraction: 1572864 bytes give 1.5.
        sb += FormatComposite("{0} : {1: ##.0} M", {name, static_cast<double>(bytes) / static_cast<double>(MB)});
        sb += '\n';
    }
}

}  // namespace keln::MemProfile
