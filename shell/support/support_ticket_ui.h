#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/behaviour.h"
#include "platform/text/text_style.h"

namespace platform {
class Button;
class Font;
class Image;
class InputField;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace keln::shell {

/// The support overlay: the player's tickets on the left, and on the right one ticket's conversation with a reply box
/// or the form for a new ticket. It speaks to the account service through `AccountLoginUI::PostAuth` with the current
/// access token. Main thread only; it belongs to the active scene.
class SupportTicketUI final : public platform::Behaviour {
public:
    // The service's records of tickets.

    /// Asks for the player's tickets.
    struct TokenRequest {
        std::string access_token;
    };
    struct CreateRequest {
        std::string access_token;
        int32_t server_id = 0;
        int64_t role_id = 0;
        std::string category;
        std::string title;
        std::string body;
    };
    struct ReplyRequest {
        std::string access_token;
        std::string body;
    };
    struct Msg {
        /// "staff" for the support staff, anything else for the player.
        std::string from;
        std::string body;
        /// Unix seconds.
        double created = 0;
    };
    struct Ticket {
        std::string id;
        std::string title;
        std::string category;
        std::string status;
        /// Shown as it is, rich-text tags in effect.
        std::string status_text;
        /// Unix seconds.
        double updated = 0;
        /// Absent when the service sent none.
        std::optional<std::vector<Msg>> messages;
    };
    struct TicketList {
        /// Absent when the reply had no "items".
        std::optional<std::vector<Ticket>> items;
    };
    /// The answer to a new ticket: its id, or a detail for the player.
    struct Reply {
        std::string detail;
        std::string id;
    };

    /// The category codes the form offers, and their captions in the same order.
    static const std::vector<std::string> Categories;
    static const std::vector<std::string> CategoryNames;

    /// Closes any support overlay and opens one for that game server and character, then loads the list.
    static void Open(int32_t serverId, int64_t characterId);
    /// Destroys the open overlay; nothing when none is open.
    static void Close();
    /// Adds the button "btnSupport" to the container, 120 units below its "btnAnnounce" when it has one; a click opens
    /// the overlay. A character id that is no 64-bit integer files tickets for character 0. Replaces an earlier one.
    static void AttachButton(platform::Ref<platform::Transform> container, int32_t serverId,
                             const std::string& characterId);
    /// The overlay that is open, or none.
    static platform::Ref<SupportTicketUI> instance();

    /// "dd/MM HH:mm" of the whole seconds in UTC+7; "--/-- --:--" for a time no date can hold.
    static std::string When(double unixSeconds);
    /// A text longer than n UTF-16 units becomes its first n - 1 followed by "…".
    static std::string Shorten(const std::string& text, int32_t n);
    /// The rich-text colour of a ticket's status.
    static std::string StatusColor(const std::string& status);
    /// The caption of a category code, or the code itself when the form does not offer it.
    static std::string CategoryName(const std::string& code);
    /// "<" and ">" become "‹" and "›", so that a player's text cannot set rich-text tags.
    static std::string Escape(const std::string& text);
    /// The reply's "detail" when it is a `Reply` with one, else the fallback.
    static std::string Detail(const std::string& reply, const std::string& fallback);

    int32_t serverId = 0;
    int64_t roleId = 0;
    platform::Ref<platform::Font> font;
    platform::Ref<platform::RectTransform> listContent;
    platform::Ref<platform::RectTransform> right;
    platform::Ref<platform::Text> message;
    std::vector<Ticket> tickets;
    /// The ticket shown on the right; none while the new-ticket form shows.
    std::optional<std::string> selected;
    /// Into `Categories`: the one chosen in the form.
    int32_t category = 1;
    /// A new ticket or a reply is on its way.
    bool busy = false;

    /// What the overlay is made of: children centred in their parent, in canvas units with y up.
    platform::Ref<platform::RectTransform> Rect(const std::string& name, platform::Ref<platform::Transform> parent,
                                                platform::Vector2 position, platform::Vector2 size);
    platform::Ref<platform::Text> Label(platform::Ref<platform::Transform> parent, platform::Vector2 position,
                                        platform::Vector2 size, const std::string& text, int32_t fontSize,
                                        platform::TextAnchor alignment = platform::TextAnchor::MiddleLeft);
    platform::Ref<platform::Button> MakeButton(platform::Ref<platform::Transform> parent, platform::Vector2 position,
                                               platform::Vector2 size, const std::string& caption,
                                               platform::Delegate<void()> action, platform::Color colour);
    platform::Ref<platform::InputField> Input(platform::Ref<platform::Transform> parent, platform::Vector2 position,
                                              platform::Vector2 size, const std::string& hint, bool multiLine,
                                              int32_t characterLimit);
    /// The content of a new vertical scroll view.
    platform::Ref<platform::RectTransform> Scroll(platform::Ref<platform::Transform> parent, platform::Vector2 position,
                                                  platform::Vector2 size);
    /// Destroys every child at once, so a button may clear its own parent.
    static void Clear(platform::Ref<platform::Transform> parent);
    /// The status line, red for an error.
    void Say(const std::string& text, bool error);

    /// The steps of the overlay; script code need not call them.
    void Build();
    /// Loads the list, then shows that ticket, or the first, or the new-ticket form.
    void Refresh(std::optional<std::string> show = std::nullopt);
    void DrawList();
    void ShowTicket(const std::string& id);
    void ShowCreate();
    void SendCreate(platform::Ref<platform::InputField> title, platform::Ref<platform::InputField> body);
    void SendReply(const std::string& ticketId, platform::Ref<platform::InputField> input);

private:
    void OnDestroy() override;
    void PaintCategories();

    /// The form's five category buttons, while it shows.
    std::array<platform::Ref<platform::Image>, 5> categoryImages_;
};

}  // namespace keln::shell
