/*
 * Builds, wholly in code, an overlay in which a player lists, reads, creates and answers support
 * tickets. `Open` replaces any earlier overlay, `Build` makes the fixed frame, and `Refresh`
 * fetches the list and then fills the right-hand pane through `ShowTicket` or `ShowCreate`.
 * `SendCreate` and `SendReply` post from those panes and on success go back through `Refresh`, so
 * the pane is redrawn from a newly fetched list. The steps share `tickets`, `selected` and the
 * message line, and `busy` holds back a second post while one is out.
 */
#include "shell/support/support_ticket_ui.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/mask.h"
#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/input_field.h"
#include "platform/controls/outline.h"
#include "platform/controls/scroll_view.h"
#include "platform/core/date_time.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "platform/json/record_mapping.h"
#include "platform/net/url.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "shell/account/account_login_ui.h"
#include "shell/art/image_generated_button_art.h"

namespace keln::shell {

using namespace platform;

// The codes sent to the service. `CategoryNames` is matched to them by index, so both lists must
// keep the same length and order; `SendCreate` also falls back on index 1, "gameplay".
const std::vector<std::string> SupportTicketUI::Categories = {"account", "gameplay", "payment", "bug", "abuse"};
const std::vector<std::string> SupportTicketUI::CategoryNames = {"Tài khoản", "Lỗi chơi game", "Nạp tiền",
                                                                 "Lỗi kỹ thuật", "Vi phạm"};

namespace {

constexpr Color kLabelColour{0.94f, 0.89f, 0.73f, 1};
constexpr Color kOrange{0.72f, 0.42f, 0.09f, 1};
constexpr Color kIdle{0.2f, 0.15f, 0.1f, 1};
constexpr Color kHintColour{0.6f, 0.55f, 0.45f, 1};
constexpr char kSendFailed[] = "Gửi không thành công";
constexpr char kSending[] = "Đang gửi…";
/// UTC+7, in seconds.
constexpr double kZoneOffset = 7 * 3600;

// The one open overlay, or an empty reference. Being local to the function, it is made at first
// use and does not depend on the order in which other statics are set up.
Ref<SupportTicketUI>& Current() {
    static Ref<SupportTicketUI> instance;
    return instance;
}

// Hangs `rect` from the middle of its parent's top edge, so a y offset of -70 puts its own top
// edge 70 units below the parent's.
void AnchorTop(Ref<RectTransform> rect) {
    rect->setAnchorMin({0.5f, 1});
    rect->setAnchorMax({0.5f, 1});
    rect->setPivot({0.5f, 1});
}

void Outlined(Ref<RectTransform> rect, Color colour, Vector2 offset) {
    const Ref<Outline> outline = rect->sceneObject()->AddComponent<Outline>();
    outline->setEffectColor(colour);
    outline->setEffectDistance(offset);
}

Ref<Image> Painted(Ref<RectTransform> rect, Color colour) {
    const Ref<Image> image = rect->sceneObject()->AddComponent<Image>();
    image->setColor(colour);
    return image;
}

/// A decimal 64-bit integer, white space around it allowed; 0 for anything else, an overflowing one included.
int64_t CharacterId(std::string_view text) {
    text = Trim(text);
    // `from_chars` takes a minus sign but no plus sign, so a leading plus goes first: " +42 "
    // gives 42. "42a" stops before its end and gives 0.
    if (text.starts_with('+')) text.remove_prefix(1);
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

// Turns a failed parse into an empty result, so that an answer which is not the expected record
// takes the callers' error branch instead of throwing out of a completion.
template <class Record>
std::optional<Record> Read(const std::string& text) {
    try {
        return ParseRecord<Record>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

Ref<SupportTicketUI> SupportTicketUI::instance() { return Current(); }

// The ids must be set before `Build` and `Refresh`, since the create form shows them and
// `SendCreate` sends them. Closing first keeps two overlays from being open together.
void SupportTicketUI::Open(int32_t serverId, int64_t characterId) {
    Close();
    const Ref<RectTransform> root = RectTransform::Create("SupportTicketUI");
    const Ref<SupportTicketUI> overlay = root->sceneObject()->AddComponent<SupportTicketUI>();
    Current() = overlay;
    overlay->serverId = serverId;
    overlay->roleId = characterId;
    overlay->Build();
    overlay->Refresh();
}

void SupportTicketUI::Close() {
    const Ref<SupportTicketUI> overlay = std::exchange(Current(), {});
    // At once, so that its answers find it gone and a new overlay never meets the old one. The close button's own
    // handler may do this: memory stays until the frame ends.
    if (overlay) DestroyImmediate(overlay->sceneObject());
}

// Covers an overlay destroyed by something other than `Close`, which has already emptied the
// reference. The comparison keeps an old overlay from clearing the reference to a newer one.
void SupportTicketUI::OnDestroy() {
    if (Current().get() == this) Current() = {};
}

// Adds the button that opens the overlay. Calling it again for the same container replaces the
// earlier button, and a null container is ignored.
void SupportTicketUI::AttachButton(Ref<Transform> container, int32_t serverId, const std::string& characterId) {
    if (!container) return;
    if (const Ref<Transform> old = container->Find("btnSupport")) DestroyImmediate(old->sceneObject());
    const Ref<Transform> announce = container->Find("btnAnnounce");
    const Ref<RectTransform> rect = RectTransform::Create("btnSupport", container);
    // Takes over the announcement button's anchors, pivot and size and sits 120 units lower:
    // beside one at y -100 it lands at -220. Without that button the new rect keeps the placement
    // it was created with.
    if (const Ref<RectTransform> beside = announce ? announce.As<RectTransform>() : Ref<RectTransform>()) {
        rect->setAnchorMin(beside->anchorMin());
        rect->setAnchorMax(beside->anchorMax());
        rect->setPivot(beside->pivot());
        rect->setSizeDelta(beside->sizeDelta());
        rect->setAnchoredPosition(beside->anchoredPosition() - Vector2{0, 120});
    }
    const Ref<Sprite> picture = ::shell::ImageGeneratedButtonArt::LoadSprite("Support");
    // White leaves the picture's own colours as they are; without a picture, a plain orange box
    // stands in.
    const Ref<Image> image = Painted(rect, picture ? Color::kWhite : kOrange);
    image->setSprite(picture);
    const Ref<RectTransform> labelRect = RectTransform::Create("Label", rect);
    labelRect->StretchToParent();
    const Ref<Text> label = labelRect->sceneObject()->AddComponent<Text>();
    label->setFont(Font::BuiltIn());
    label->setFontSize(22);
    label->setAlignment(TextAnchor::MiddleCenter);
    label->setColor({1, 0.95f, 0.82f, 1});
    label->raycastTarget = false;
    label->setText("Hỗ trợ");
    // The caption is shown only when no picture was found.
    labelRect->sceneObject()->SetActive(!picture);
    const Ref<Button> button = rect->sceneObject()->AddComponent<Button>();
    // Parsed once, here: the click handler keeps the number, so a character chosen later needs the
    // button attached again.
    const int64_t roleId = CharacterId(characterId);
    button->onClick.AddListener(Delegate<void()>([serverId, roleId] { Open(serverId, roleId); }));
}

// Texts.

std::string SupportTicketUI::When(double unixSeconds) {
    // Whole seconds, the fraction dropped toward zero; a time no date can hold still lets the list show.
    const std::optional<DateTime> moment = DateTime::TryFromUnixSeconds(std::trunc(unixSeconds) + kZoneOffset);
    // Second 0 becomes 25200 with the zone added and reads "01/01 07:00".
    return moment ? moment->Format("dd/MM HH:mm") : "--/-- --:--";
}

std::string SupportTicketUI::Shorten(const std::string& text, int32_t n) {
    // The limit counts UTF-16 units and includes the ellipsis. With `n` at 26, a title of 26 units
    // stays whole, and one of 30 is cut to at most 25 units plus "…". A limit below 1 turns
    // shortening off.
    if (n < 1 || Utf16Length(text) <= static_cast<size_t>(n)) return text;
    return std::string(CutToUtf16Length(text, static_cast<size_t>(n - 1))) + "…";
}

// Gives the value for a rich-text colour tag. A status not named here gets the last, neutral
// colour, so a new one from the service still shows.
std::string SupportTicketUI::StatusColor(const std::string& status) {
    if (status == "waiting_player") return "#ffb347";
    if (status == "resolved" || status == "closed") return "#9ad48a";
    return "#d8c9a3";
}

// A code missing from the list is shown as it came.
std::string SupportTicketUI::CategoryName(const std::string& code) {
    for (size_t i = 0; i < Categories.size(); ++i) {
        if (Categories[i] == code) return CategoryNames[i];
    }
    return code;
}

// Swaps angle brackets for look-alikes, so that message text cannot form rich-text tags: "<b>"
// shows as "‹b›". Going byte by byte suits UTF-8, where an ASCII byte never occurs inside a longer
// character.
std::string SupportTicketUI::Escape(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<') {
            escaped += "‹";
        } else if (c == '>') {
            escaped += "›";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Picks the text for a failed request: the service's own `detail` if the answer parses and has
// one, else `fallback`.
std::string SupportTicketUI::Detail(const std::string& reply, const std::string& fallback) {
    const std::optional<Reply> read = Read<Reply>(reply);
    return read && !read->detail.empty() ? read->detail : fallback;
}

// The controls.

Ref<RectTransform> SupportTicketUI::Rect(const std::string& name, Ref<Transform> parent, Vector2 position,
                                         Vector2 size) {
    const Ref<RectTransform> rect = RectTransform::Create(name, parent);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return rect;
}

// Needs `font`, which `Build` sets before it makes any control. Rich text is on, so tags in `text`
// take effect.
Ref<Text> SupportTicketUI::Label(Ref<Transform> parent, Vector2 position, Vector2 size, const std::string& text,
                                 int32_t fontSize, TextAnchor alignment) {
    const Ref<Text> label = Rect("Text", parent, position, size)->sceneObject()->AddComponent<Text>();
    label->setFont(font);
    label->setRichText(true);
    label->setColor(kLabelColour);
    label->setAlignment(alignment);
    // Lets a click on a caption reach the button that it lies on.
    label->raycastTarget = false;
    label->setFontSize(fontSize);
    label->setText(text);
    return label;
}

Ref<Button> SupportTicketUI::MakeButton(Ref<Transform> parent, Vector2 position, Vector2 size,
                                        const std::string& caption, Delegate<void()> action, Color colour) {
    const Ref<RectTransform> rect = Rect("Button", parent, position, size);
    Painted(rect, colour);
    Outlined(rect, {0.66f, 0.55f, 0.32f, 0.8f}, {1, -1});
    const Ref<Button> button = rect->sceneObject()->AddComponent<Button>();
    button->onClick.AddListener(std::move(action));
    const Ref<Text> label = Label(rect, {}, size - Vector2{10, 4}, caption, 16, TextAnchor::MiddleCenter);
    label->setWrap(true);
    return button;
}

// Builds the field from two labels of the same size, one for typed text and one for the hint. They
// are inset by 16 and 10 units in all, so a 600 by 40 field gives them 584 by 30.
Ref<InputField> SupportTicketUI::Input(Ref<Transform> parent, Vector2 position, Vector2 size, const std::string& hint,
                                       bool multiLine, int32_t characterLimit) {
    const Ref<RectTransform> rect = Rect("Input", parent, position, size);
    Painted(rect, {0.03f, 0.025f, 0.02f, 0.96f});
    const Ref<InputField> field = rect->sceneObject()->AddComponent<InputField>();
    const TextAnchor alignment = multiLine ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft;
    const Vector2 inner = size - Vector2{16, 10};
    const Ref<Text> text = Label(rect, {}, inner, "", 16, alignment);
    // `Label` turns rich text on; here it goes off again, so that typed tags stay visible as plain
    // characters.
    text->setRichText(false);
    text->setColor({1, 0.96f, 0.86f, 1});
    const Ref<Text> placeholder = Label(rect, {}, inner, hint, 16, alignment);
    placeholder->setFontStyle(FontStyle::Italic);
    placeholder->setColor(kHintColour);
    field->setLabel(text);
    field->setPlaceholder(placeholder);
    field->setMultiLine(multiLine);
    field->characterLimit = characterLimit;
    field->selectionColor = {0.65f, 0.48f, 0.17f, 0.5f};
    field->caretColor = {1, 0.85f, 0.42f, 1};
    field->caretWidth = 2;
    return field;
}

// Returns the content, not the view around it. The content spans the view's width and starts with
// no height, so the caller must set its height after filling it, or there is nothing to scroll.
Ref<RectTransform> SupportTicketUI::Scroll(Ref<Transform> parent, Vector2 position, Vector2 size) {
    const Ref<RectTransform> view = Rect("Scroll", parent, position, size);
    Painted(view, {0, 0, 0, 0.25f});
    view->sceneObject()->AddComponent<RectMask>();
    const Ref<RectTransform> content = RectTransform::Create("Content", view);
    content->setAnchorMin({0, 1});
    content->setAnchorMax({1, 1});
    content->setPivot({0.5f, 1});
    content->setAnchoredPosition({});
    content->setSizeDelta({});
    const Ref<ScrollView> scroll = view->sceneObject()->AddComponent<ScrollView>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->edges = ScrollEdges::Clamped;
    scroll->scrollSensitivity = 30;
    return content;
}

// Removes children from the last to the first. The loop ends only because `DestroyImmediate`
// lowers the child count at once; a destroy put off to the end of the frame would keep it running.
void SupportTicketUI::Clear(Ref<Transform> parent) {
    if (!parent) return;
    while (parent->childCount() > 0) DestroyImmediate(parent->GetChild(parent->childCount() - 1)->sceneObject());
}

// Writes the line under the panes, red for an error and green otherwise. Showing a pane clears it,
// so a message meant to stay must be set after `ShowTicket` or `ShowCreate`.
void SupportTicketUI::Say(const std::string& text, bool error) {
    if (!message) return;
    message->setText(text);
    message->setColor(error ? Color{1, 0.45f, 0.4f, 1} : Color{0.6f, 0.95f, 0.55f, 1});
}

// The steps.

void SupportTicketUI::Build() {
    if (!font) font = Font::BuiltIn();
    SceneObject& object = *sceneObject();
    const Ref<Canvas> canvas = object.AddComponent<Canvas>();
    canvas->setRenderMode(RenderMode::Overlay);
    canvas->sortingOrder = 31000;
    const Ref<CanvasScaler> scaler = object.AddComponent<CanvasScaler>();
    scaler->setScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280, 720});
    scaler->setMatchWidthOrHeight(1);
    object.AddComponent<CanvasRaycaster>();
    // Made only where the scene has none, so that an existing one stays the only one.
    if (!EventSystem::current()) SceneObject::Create("EventSystem")->AddComponent<EventSystem>();

    // Created before the panel so that it is drawn behind it.
    const Ref<RectTransform> dim = Rect("Dim", transform(), {}, {});
    dim->StretchToParent();
    Painted(dim, {0, 0, 0, 0.6f});
    // The positions below count from the panel's centre, whose edges lie at 450 units left and
    // right and 280 above and below. The list covers x -435 to -185 and the right pane -170 to
    // 430, leaving 15 units between them.
    const Ref<RectTransform> panel = Rect("Panel", transform(), {}, {900, 560});
    Painted(panel, {0.09f, 0.07f, 0.06f, 0.98f});
    Outlined(panel, {0.66f, 0.5f, 0.25f, 0.9f}, {2, -2});
    Label(panel, {0, 252}, {600, 40}, "<b>HỖ TRỢ KHÁCH HÀNG</b>", 24, TextAnchor::MiddleCenter)
        ->setColor({1, 0.83f, 0.42f, 1});
    // Needs no owner, as `Close` is static; the handlers that use `this` are bound to the overlay.
    MakeButton(panel, {420, 252}, {40, 34}, "X", [] { Close(); }, {0.45f, 0.12f, 0.08f, 1});
    MakeButton(panel, {-310, 205}, {250, 40}, "+ Gửi yêu cầu mới",
               Delegate<void()>(Ref<Object>(this), [this] { ShowCreate(); }), kOrange);
    listContent = Scroll(panel, {-310, -40}, {250, 430});
    right = Rect("Right", panel, {130, -15}, {600, 480});
    message = Label(panel, {130, -262}, {600, 26}, "", 15, TextAnchor::MiddleCenter);
}

// Fetches the list and then chooses the pane: the ticket `show` if given, else the first in the
// list, else the create form. `show` is moved into the completion because the answer may come
// after this call has returned.
void SupportTicketUI::Refresh(std::optional<std::string> show) {
    const TokenRequest request{AccountLoginUI::AccessToken()};
    AccountLoginUI::PostAuth(
        "/auth/tickets/list", ToJson(request).ToString(),
        AccountCompletion(Ref<Object>(this), [this, show = std::move(show)](const std::string& answer) {
            const std::optional<TicketList> list = Read<TicketList>(answer);
            // Missing `items` is an error, for which the old list is dropped. An empty `items` is
            // a valid answer and leads to the plain create form.
            if (!list || !list->items) {
                tickets.clear();
                DrawList();
                ShowCreate();
                // Comes after `ShowCreate`, which clears the message line.
                Say(Detail(answer, "Không tải được danh sách yêu cầu"), true);
                return;
            }
            tickets = *list->items;
            if (show) {
                ShowTicket(*show);
            } else if (!tickets.empty()) {
                ShowTicket(std::string(tickets.front().id));
            } else {
                ShowCreate();
            }
        }));
}

// Rebuilds all rows from `tickets` and `selected`, so both must be up to date before the call.
void SupportTicketUI::DrawList() {
    if (!listContent) return;
    Clear(listContent);
    if (tickets.empty())
        Label(listContent, {0, -30}, {230, 40}, "Bạn chưa gửi yêu cầu nào.", 15, TextAnchor::MiddleCenter);
    for (size_t i = 0; i < tickets.size(); ++i) {
        const Ticket& ticket = tickets[i];
        // The handler keeps its own copy of the id, since `tickets` may be replaced while the row
        // exists.
        const std::string id = ticket.id;
        // Each row is 58 units high with a gap of 6: the first three have their tops at -6, -70
        // and -134.
        const Ref<Button> row = MakeButton(listContent, {0, -6 - 64.0f * static_cast<float>(i)}, {236, 58},
                                           Shorten(ticket.title, 26) + "\n<color=" + StatusColor(ticket.status) + ">" +
                                               ticket.status_text + "</color> · " + When(ticket.updated),
                                           Delegate<void()>(Ref<Object>(this), [this, id] { ShowTicket(id); }),
                                           selected == ticket.id ? Color{0.42f, 0.27f, 0.1f, 1} : kIdle);
        // Makes the offset given above count from the content's top edge.
        AnchorTop(row->sceneObject()->transform().As<RectTransform>());
        const Ref<Text> label = row->sceneObject()->GetComponentInChildren<Text>();
        label->setAlignment(TextAnchor::MiddleLeft);
        label->setFontSize(14);
    }
    // Three rows end at 192, and the height of 198 leaves the same gap of 6 below the last.
    listContent->setSizeDelta({listContent->sizeDelta().x, 6 + 64.0f * static_cast<float>(tickets.size())});
}

void SupportTicketUI::ShowTicket(const std::string& id) {
    // Set before `DrawList`, which highlights the row with this id.
    selected = id;
    DrawList();
    Clear(right);
    Say("", false);
    const auto found = std::find_if(tickets.begin(), tickets.end(), [&](const Ticket& t) { return t.id == id; });
    // An id that is not in the list leaves the right pane empty.
    if (found == tickets.end() || !right) return;
    const Ticket& ticket = *found;
    Label(right, {0, 220}, {600, 34}, "<b>" + ticket.title + "</b>", 19)->setColor({1, 0.9f, 0.6f, 1});
    Label(right, {0, 190}, {600, 24},
          "Trạng thái: <color=" + StatusColor(ticket.status) + ">" + ticket.status_text +
              "</color> · Loại: " + CategoryName(ticket.category),
          15);
    std::string conversation;
    // Messages are joined in the order received into one rich-text string. A sender other than
    // "staff" is shown as the player.
    for (const Msg& msg : ticket.messages.value_or(std::vector<Msg>{})) {
        conversation +=
            msg.from == "staff" ? "<color=#7CFC00><b>Hỗ trợ</b></color>" : "<color=#ffd36a><b>Bạn</b></color>";
        conversation += "  <color=#9a8f7a>" + When(msg.created) + "</color>\n" + Escape(msg.body) + "\n\n";
    }
    const Ref<RectTransform> content = Scroll(right, {0, 30}, {600, 280});
    // Starts with its final width and no height, because the wrapped height can be measured only
    // once the width is known.
    const Ref<Text> text = Label(content, {0, -8}, {580, 0}, conversation, 16, TextAnchor::UpperLeft);
    const Ref<RectTransform> textRect = text->rectTransform();
    AnchorTop(textRect);
    const float height = text->preferredHeight() + 10;
    textRect->setSizeDelta({580, height});
    // A preferred height of 400 gives a text of 410 and a content of 426: 8 units above the text,
    // where it was placed, and 8 below.
    content->setSizeDelta({content->sizeDelta().x, height + 16});
    // A closed ticket gets a notice in place of the reply box.
    if (ticket.status == "closed") {
        Label(right, {0, -160}, {600, 30}, "Yêu cầu đã đóng. Gửi yêu cầu mới nếu cần hỗ trợ thêm.", 15,
              TextAnchor::MiddleCenter);
        return;
    }
    const Ref<InputField> input = Input(right, {-60, -165}, {480, 80}, "Nhập phản hồi của bạn…", true, 2000);
    const std::string ticketId = ticket.id;
    MakeButton(right, {245, -165}, {100, 80}, "Gửi",
               Delegate<void()>(Ref<Object>(this), [this, ticketId, input] { SendReply(ticketId, input); }), kOrange);
}

// Clearing `selected` before `DrawList` leaves no row highlighted. `category` is not reset, so the
// last choice carries over when the form is shown again.
void SupportTicketUI::ShowCreate() {
    selected.reset();
    DrawList();
    Clear(right);
    Say("", false);
    if (!right) return;
    Label(right, {0, 220}, {600, 34}, "<b>Gửi yêu cầu hỗ trợ</b>", 19)->setColor({1, 0.9f, 0.6f, 1});
    Label(right, {0, 185}, {600, 24}, "Loại yêu cầu", 15);
    for (int32_t i = 0; i < static_cast<int32_t>(Categories.size()); ++i) {
        const Ref<Button> button =
            MakeButton(right, {-240 + 120.0f * static_cast<float>(i), 150}, {112, 36}, CategoryNames[i],
                       Delegate<void()>(Ref<Object>(this),
                                        [this, i] {
                                            category = i;
                                            PaintCategories();
                                        }),
                       kIdle);
        // Kept so that a click can repaint all the buttons without rebuilding the form, which
        // would lose the typed text.
        categoryImages_[i] = button->sceneObject()->GetComponent<Image>();
    }
    PaintCategories();
    Label(right, {0, 112}, {600, 24}, "Tiêu đề", 15);
    const Ref<InputField> title = Input(right, {0, 80}, {600, 40}, "Tóm tắt vấn đề (5–100 ký tự)", false, 100);
    Label(right, {0, 46}, {600, 24}, "Nội dung", 15);
    const Ref<InputField> body =
        Input(right, {0, -50}, {600, 170},
              "Mô tả chi tiết: chuyện gì xảy ra, lúc nào, mã đơn nạp nếu có (10–2.000 ký tự)", true, 2000);
    Label(right, {0, -150}, {600, 24}, fmt::format("Máy chủ {} · nhân vật ID {}", serverId, roleId), 14)
        ->setColor(kHintColour);
    MakeButton(right, {230, -195}, {140, 40}, "Gửi yêu cầu",
               Delegate<void()>(Ref<Object>(this), [this, title, body] { SendCreate(title, body); }), kOrange);
}

void SupportTicketUI::PaintCategories() {
    for (size_t i = 0; i < categoryImages_.size(); ++i) {
        // Skips empty references, such as a slot with no button yet.
        if (categoryImages_[i]) categoryImages_[i]->setColor(static_cast<int32_t>(i) == category ? kOrange : kIdle);
    }
}

// Checks the form, posts it and, once the service names the new ticket, opens that ticket through
// `Refresh`.
void SupportTicketUI::SendCreate(Ref<InputField> title, Ref<InputField> body) {
    if (busy || !title || !body) return;
    const std::string heading(Trim(title->text()));
    const std::string text(Trim(body->text()));
    // Measured after trimming, so spaces do not count towards the minimum. The upper limits, 100
    // and 2000, are set on the input fields by `ShowCreate`.
    if (Utf16Length(heading) < 5 || Utf16Length(text) < 10) {
        Say("Tiêu đề cần ít nhất 5 ký tự, nội dung ít nhất 10 ký tự.", true);
        return;
    }
    // Set only after the checks, so that a rejected form can be sent again at once.
    busy = true;
    Say(kSending, false);
    // A `category` outside the list, which by-name access could set, falls back to index 1.
    const size_t chosen = category >= 0 && static_cast<size_t>(category) < Categories.size() ? category : 1;
    const CreateRequest request{AccountLoginUI::AccessToken(), serverId, roleId, Categories[chosen], heading, text};
    AccountLoginUI::PostAuth("/auth/tickets", ToJson(request).ToString(),
                             AccountCompletion(Ref<Object>(this), [this](const std::string& answer) {
                                 // Cleared before the answer is read, so that both outcomes allow
                                 // another post.
                                 busy = false;
                                 const std::optional<Reply> reply = Read<Reply>(answer);
                                 // A non-empty id is the sign of success; an answer without one is
                                 // treated as a refusal. The form then stays as typed, and only
                                 // the message line changes.
                                 if (reply && !reply->id.empty()) {
                                     Say("Đã gửi yêu cầu. Bộ phận hỗ trợ sẽ trả lời tại đây.", false);
                                     Refresh(reply->id);
                                 } else {
                                     Say(Detail(answer, kSendFailed), true);
                                 }
                             }));
}

// Posts the typed text as a reply to `ticketId`. It shares `busy` with `SendCreate`, so a reply
// cannot go out while a new ticket is being sent, nor the other way round.
void SupportTicketUI::SendReply(const std::string& ticketId, Ref<InputField> input) {
    if (busy || !input) return;
    const std::string text(Trim(input->text()));
    if (Utf16Length(text) < 2) {
        Say("Nhập nội dung phản hồi.", true);
        return;
    }
    // The id is the service's: it goes into the address as one escaped step, and one that would step up or stay
    // would send the token to another route.
    if (ticketId == "." || ticketId == "..") {
        Say(kSendFailed, true);
        return;
    }
    busy = true;
    Say(kSending, false);
    const ReplyRequest request{AccountLoginUI::AccessToken(), text};
    AccountLoginUI::PostAuth("/auth/tickets/" + EscapeUriData(ticketId) + "/reply", ToJson(request).ToString(),
                             AccountCompletion(Ref<Object>(this), [this, ticketId](const std::string& answer) {
                                 busy = false;
                                 const std::optional<Ticket> ticket = Read<Ticket>(answer);
                                 // Success here is answered with a whole ticket rather than a
                                 // short reply. Only its id is checked; the conversation shown
                                 // afterwards comes from the list that `Refresh` fetches.
                                 if (ticket && !ticket->id.empty()) {
                                     Say("Đã gửi phản hồi.", false);
                                     Refresh(ticketId);
                                 } else {
                                     Say(Detail(answer, kSendFailed), true);
                                 }
                             }));
}

}  // namespace keln::shell
