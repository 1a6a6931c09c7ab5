// A reply of the account service or of the support desk, read as the record its route gives: the server list, a
// login, an error, the ticket list, one ticket or the answer to a new one. The first byte picks the record. What is
// read must write and read back as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/framework/framework_start.h"
#include "platform/json/record_mapping.h"
#include "shell/account/account_service.h"
#include "shell/register_types.h"
#include "shell/support/support_ticket_ui.h"

namespace {

template <class Record>
void ReadBack(const std::string& text) {
    const std::optional<Record> record = platform::ParseRecord<Record>(text);
    if (!record) return;
    const std::string written = platform::ToJson(*record).ToString();
    if (platform::ToJson(*platform::ParseRecord<Record>(written)).ToString() != written) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzz::StartFramework();
        keln::RegisterShellTypes();
        return true;
    }();
    (void)started;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    using Ticket = keln::shell::SupportTicketUI;
    return fuzz::Feed([&] {
        switch (data[0] % 6) {
            case 0:
                return ReadBack<keln::shell::ServerChoices>(text);
            case 1:
                return ReadBack<keln::shell::LoginReply>(text);
            case 2:
                return ReadBack<keln::shell::ErrorReply>(text);
            case 3:
                return ReadBack<Ticket::TicketList>(text);
            case 4:
                return ReadBack<Ticket::Ticket>(text);
            default:
                ReadBack<Ticket::Reply>(text);
                Ticket::Detail(text, "fallback");
        }
    });
}
