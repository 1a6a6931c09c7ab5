// A file of the error-report queue as the client error log reads it from its folder: an event that is sent only when
// it is a JSON object, or the start-up marker, read as the record of the previous start.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/framework/framework_start.h"
#include "platform/core/atomic_file.h"
#include "platform/json/record_mapping.h"
#include "shell/errors/client_error_log.h"
#include "shell/errors/report_queue.h"
#include "shell/register_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        fuzz::StartFramework();
        keln::RegisterShellTypes();
        return fuzz::ScratchFolder() + "/startup.json";
    }();
    platform::WriteFileAtomically(file, platform::ByteSpan(data, size));
    return fuzz::Feed([&] {
        const std::string text = keln::ReportQueue::ReadText(file);
        (void)platform::Json::TryParse(text).isObject();
        (void)platform::ParseRecord<keln::ClientErrorLog::Startup>(text);
    });
}
