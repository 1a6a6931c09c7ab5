/*
 * Enters the support overlay and the records it exchanges with the ticket service in a reflection
 * module. The records come first, each before the one that holds it: `Msg`, then `Ticket`, then
 * `TicketList`. Each has a parameterless constructor, so an empty one can be made and then filled
 * field by field.
 */
#include "shell/register_types.h"

#include "platform/canvas/rect_transform.h"
#include "platform/controls/input_field.h"
#include "platform/reflect/registration.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "shell/support/support_ticket_ui.h"

namespace keln {

void RegisterShellSupportTypes(Module& module) {
    using shell::SupportTicketUI;
    using TokenRequest = SupportTicketUI::TokenRequest;
    RegisterClass<TokenRequest>(module, "main.SupportTicketUI.TokenRequest")
        .Constructor<>()
        .Field("access_token", &TokenRequest::access_token);
    using CreateRequest = SupportTicketUI::CreateRequest;
    RegisterClass<CreateRequest>(module, "main.SupportTicketUI.CreateRequest")
        .Constructor<>()
        .Field("access_token", &CreateRequest::access_token)
        .Field("server_id", &CreateRequest::server_id)
        .Field("role_id", &CreateRequest::role_id)
        .Field("category", &CreateRequest::category)
        .Field("title", &CreateRequest::title)
        .Field("body", &CreateRequest::body);
    using ReplyRequest = SupportTicketUI::ReplyRequest;
    // Carries no ticket id: `SendReply` puts that into the request's address.
    RegisterClass<ReplyRequest>(module, "main.SupportTicketUI.ReplyRequest")
        .Constructor<>()
        .Field("access_token", &ReplyRequest::access_token)
        .Field("body", &ReplyRequest::body);
    using Msg = SupportTicketUI::Msg;
    RegisterClass<Msg>(module, "main.SupportTicketUI.Msg")
        .Constructor<>()
        .Field("from", &Msg::from)
        .Field("body", &Msg::body)
        .Field("created", &Msg::created);
    using Ticket = SupportTicketUI::Ticket;
    // `status` is the code that the overlay tests and colours by, `status_text` the wording it
    // shows. `messages` may be absent, which the overlay shows as an empty conversation.
    RegisterClass<Ticket>(module, "main.SupportTicketUI.Ticket")
        .Constructor<>()
        .Field("id", &Ticket::id)
        .Field("title", &Ticket::title)
        .Field("category", &Ticket::category)
        .Field("status", &Ticket::status)
        .Field("status_text", &Ticket::status_text)
        .Field("updated", &Ticket::updated)
        .Field("messages", &Ticket::messages);
    using TicketList = SupportTicketUI::TicketList;
    // Absent `items` counts as a failed load, empty `items` as a player without tickets.
    RegisterClass<TicketList>(module, "main.SupportTicketUI.TicketList")
        .Constructor<>()
        .Field("items", &TicketList::items);
    using Reply = SupportTicketUI::Reply;
    // The service's short answer, not the player's message: a filled `id` means that a ticket was
    // created, and `detail` holds the text to show otherwise.
    RegisterClass<Reply>(module, "main.SupportTicketUI.Reply")
        .Constructor<>()
        .Field("detail", &Reply::detail)
        .Field("id", &Reply::id);
    // The transient fields are made anew for each overlay: `Open` sets the two ids, `Build` the
    // font and controls, and the service's answers the tickets. Steps such as `Refresh` and
    // `SendReply` are not registered here.
    RegisterClass<SupportTicketUI, Behaviour>(module, "main.SupportTicketUI")
        .Field("serverId", &SupportTicketUI::serverId, kTransient)
        .Field("roleId", &SupportTicketUI::roleId, kTransient)
        .Field("font", &SupportTicketUI::font, kTransient)
        .Field("listContent", &SupportTicketUI::listContent, kTransient)
        .Field("right", &SupportTicketUI::right, kTransient)
        .Field("message", &SupportTicketUI::message, kTransient)
        .Field("tickets", &SupportTicketUI::tickets, kTransient)
        .Field("selected", &SupportTicketUI::selected, kTransient)
        .Field("category", &SupportTicketUI::category, kTransient)
        .Field("busy", &SupportTicketUI::busy, kTransient)
        .StaticField("Categories", &SupportTicketUI::Categories)
        .StaticField("CategoryNames", &SupportTicketUI::CategoryNames)
        .StaticProperty("instance", &SupportTicketUI::instance)
        .StaticMethod("Open", &SupportTicketUI::Open)
        .StaticMethod("Close", &SupportTicketUI::Close)
        .StaticMethod("AttachButton", &SupportTicketUI::AttachButton)
        .StaticMethod("When", &SupportTicketUI::When)
        .StaticMethod("Shorten", &SupportTicketUI::Shorten)
        .StaticMethod("StatusColor", &SupportTicketUI::StatusColor)
        .StaticMethod("CategoryName", &SupportTicketUI::CategoryName)
        .StaticMethod("Escape", &SupportTicketUI::Escape)
        .StaticMethod("Detail", &SupportTicketUI::Detail);
}

}  // namespace keln
