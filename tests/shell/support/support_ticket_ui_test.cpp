#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/canvas/canvas.h"
#include "platform/graphics/bitmap.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "platform/scene/scene_object.h"
#include "tests/shell/support/support_overlay_fixture.h"
#include "tests/support/script_check.h"

namespace keln::shell {
namespace {

using platform::Color;
using platform::RectTransform;
using platform::Ref;
using support::RunFrames;
using support::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Ticket = SupportTicketUI::Ticket;

constexpr Color kChosen{0.72f, 0.42f, 0.09f, 1};
constexpr Color kIdle{0.2f, 0.15f, 0.1f, 1};
constexpr Color kRed{1, 0.45f, 0.4f, 1};

/// Three tickets: one waiting with a conversation, one whose id holds "/" and "?", and a closed one of a category the
/// client does not know, with a time no date can hold and no messages at all.
const std::string kTitle30 = "Lỗi " + std::string(26, 'x');
const std::string kTickets = fmt::format(
    R"({{"items":[)"
    R"({{"id":"T1","title":"{}","category":"bug","status":"waiting_player","status_text":"Chờ bạn","updated":0,)"
    R"("messages":[{{"from":"player","body":"Tôi mất <b>kiếm</b>","created":0}},)"
    R"({{"from":"staff","body":"Đã kiểm tra","created":3600.9}}]}},)"
    R"({{"id":"a/b?c","title":"Đổi tên","category":"account","status":"open","status_text":"Mở","updated":60}},)"
    R"({{"id":"T3","title":"<i>Xong</i>","category":"lost_item","status":"closed","status_text":"Đã đóng",)"
    R"("updated":1e300}}]}})",
    kTitle30);

std::string RowCaption(const std::string& title, const std::string& colour, const std::string& status,
                       const std::string& when) {
    return title + "\n<color=" + colour + ">" + status + "</color> · " + when;
}

Color ColourOf(const Ref<platform::Button>& button) {
    return button->sceneObject()->GetComponent<platform::Image>()->color();
}

std::vector<support::ReceivedRequest> RequestsTo(const support::LoopbackServer& server, std::string_view target) {
    std::vector<support::ReceivedRequest> found;
    for (const auto& request : server.requests())
        if (request.target == target) found.push_back(request);
    return found;
}

TEST(SupportTexts, TimesShortTitlesColoursCategoriesEscapesAndDetails) {
    RegisterShellTypes();
    const struct {
        double seconds;
        const char* shown;
    } times[] = {{0, "01/01 07:00"},
                 {3600.9, "01/01 08:00"},
                 {-0.9, "01/01 07:00"},
                 {1767225600, "01/01 07:00"},
                 {std::nan(""), "--/-- --:--"},
                 {1e300, "--/-- --:--"},
                 {-1e300, "--/-- --:--"},
                 {std::numeric_limits<double>::infinity(), "--/-- --:--"},
                 // The last second of the year 9999 is past it in UTC+7.
                 {253402300799, "--/-- --:--"}};
    for (const auto& each : times) EXPECT_EQ(SupportTicketUI::When(each.seconds), each.shown) << each.seconds;

    EXPECT_EQ(SupportTicketUI::Shorten(kTitle30, 26), "Lỗi " + std::string(21, 'x') + "…");
    const std::string title26 = "Lỗi " + std::string(22, 'x');
    EXPECT_EQ(SupportTicketUI::Shorten(title26, 26), title26);
    // Lengths count UTF-16 units, and no character is cut in half.
    EXPECT_EQ(SupportTicketUI::Shorten("ab😀cd", 5), "ab😀…");
    EXPECT_EQ(SupportTicketUI::Shorten("ab😀cd", 4), "ab…");

    EXPECT_EQ(SupportTicketUI::StatusColor("waiting_player"), "#ffb347");
    EXPECT_EQ(SupportTicketUI::StatusColor("resolved"), "#9ad48a");
    EXPECT_EQ(SupportTicketUI::StatusColor("closed"), "#9ad48a");
    EXPECT_EQ(SupportTicketUI::StatusColor("open"), "#d8c9a3");
    EXPECT_EQ(SupportTicketUI::CategoryName("gameplay"), "Lỗi chơi game");
    EXPECT_EQ(SupportTicketUI::CategoryName("lost_item"), "lost_item");
    EXPECT_EQ(SupportTicketUI::Escape("<b>a</b> > <"), "‹b›a‹/b› › ‹");

    const struct {
        const char* reply;
        const char* detail;
    } details[] = {{R"({"detail":"Hết phiên","id":""})", "Hết phiên"},
                   {R"({"detail":"","id":"T1"})", "dự phòng"},
                   {"", "dự phòng"},
                   {"<html>", "dự phòng"},
                   {"[1]", "dự phòng"},
                   {R"({"detail":7})", "dự phòng"},
                   {R"({"detail":)", "dự phòng"}};
    for (const auto& each : details)
        EXPECT_EQ(SupportTicketUI::Detail(each.reply, "dự phòng"), each.detail) << each.reply;
}

TEST_F(SupportOverlayTest, WithNoTicketsTheFormShowsWithGameplayChosen) {
    server.Serve("/auth/tickets/list", R"({"items":[]})");
    SupportTicketUI::Open(3, 42);
    RunUntil([] { return Showing("Bạn chưa gửi yêu cầu nào."); });
    EXPECT_EQ(ui()->sceneObject()->name(), "SupportTicketUI");
    EXPECT_EQ(ui()->sceneObject()->GetComponent<platform::Canvas>()->sortingOrder, 31000);
    EXPECT_FALSE(ui()->selected);
    EXPECT_TRUE(Showing("Máy chủ 3 · nhân vật ID 42"));
    EXPECT_TRUE(Showing("<b>Gửi yêu cầu hỗ trợ</b>"));
    EXPECT_EQ(ColourOf(ButtonOf("Lỗi chơi game")), kChosen);
    for (const char* other : {"Tài khoản", "Nạp tiền", "Lỗi kỹ thuật", "Vi phạm"})
        EXPECT_EQ(ColourOf(ButtonOf(other)), kIdle) << other;
    Press("Vi phạm");
    EXPECT_EQ(ui()->category, 4);
    EXPECT_EQ(ColourOf(ButtonOf("Vi phạm")), kChosen);
    EXPECT_EQ(ColourOf(ButtonOf("Lỗi chơi game")), kIdle);
    const auto lists = RequestsTo(server, "/auth/tickets/list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].method, "POST");
    EXPECT_EQ(lists[0].body, R"({"access_token":"tok-7"})");
    EXPECT_EQ(lists[0].headers.at("content-type"), "application/json");
}

TEST_F(SupportOverlayTest, ANewTicketIsCheckedSentWithTheExactCharacterIdAndShown) {
    const std::string one =
        R"({"items":[{"id":"T9","title":"abcde","category":"account","status":"open",)"
        R"("status_text":"Mở","updated":0,"messages":[{"from":"player","body":"Nội dung đủ dài"}]}]})";
    server.On("/auth/tickets/list",
              {{.body = R"({"items":[]})"},
               {.body = one, .fault = ScriptedReply::Fault::Stall, .faultAt = ScriptedReply::kBeforeHead}});
    // The reply to the new ticket waits until the test lets it go, so that the second press surely meets a busy form.
    server.On("/auth/tickets", {{.body = R"({"detail":"","id":"T9"})",
                                 .fault = ScriptedReply::Fault::Stall,
                                 .faultAt = ScriptedReply::kBeforeHead}});
    SupportTicketUI::Open(2, 9007199254740993);
    RunUntil([] { return bool(FieldOf(kTitleHint)); });
    Press("Tài khoản");

    // Four letters padded with spaces are too few; so are nine of body.
    Fill(kTitleHint, "  abcd  ");
    Fill(kBodyHint, "Nội dung đủ dài");
    Press("Gửi yêu cầu");
    EXPECT_EQ(Status(), "Tiêu đề cần ít nhất 5 ký tự, nội dung ít nhất 10 ký tự.");
    EXPECT_EQ(ui()->message->color(), kRed);
    FieldOf(kTitleHint)->setText("");
    Fill(kTitleHint, " abcde ");
    FieldOf(kBodyHint)->setText("");
    Fill(kBodyHint, "123456789");
    Press("Gửi yêu cầu");
    EXPECT_EQ(Status(), "Tiêu đề cần ít nhất 5 ký tự, nội dung ít nhất 10 ký tự.");
    FieldOf(kBodyHint)->setText("");
    Fill(kBodyHint, "\n Nội dung đủ dài \n");

    Press("Gửi yêu cầu");
    EXPECT_EQ(Status(), "Đang gửi…");
    EXPECT_TRUE(ui()->busy);
    server.WaitForStalls(1);
    Press("Gửi yêu cầu");
    server.Resume();
    RunUntil([] { return Status() == "Đã gửi yêu cầu. Bộ phận hỗ trợ sẽ trả lời tại đây."; });
    EXPECT_FALSE(ui()->busy);
    server.WaitForStalls(2);
    server.Resume();
    RunUntil([] { return ui()->selected == "T9"; });
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Showing("<b>abcde</b>"));
    EXPECT_EQ(ui()->category, 0);

    const auto created = RequestsTo(server, "/auth/tickets");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].body, R"({"access_token":"tok-7","server_id":2,"role_id":9007199254740993,)"
                               R"("category":"account","title":"abcde","body":"Nội dung đủ dài"})");
}

TEST_F(SupportOverlayTest, TheConversationShowsEscapedAndRepliesGoToTheTicketsOwnAddress) {
    server.Serve("/auth/tickets/list", kTickets);
    server.On("/auth/tickets/T1/reply", {{.body = R"({"id":"T1"})"}});
    server.On("/auth/tickets/a%2Fb%3Fc/reply", {{.body = R"({"id":"a/b?c"})"}});
    SupportTicketUI::Open(1, 7);
    RunUntil([] { return ui()->selected == "T1"; });
    ASSERT_EQ(ui()->tickets.size(), 3u);

    const std::string first = RowCaption(SupportTicketUI::Shorten(kTitle30, 26), "#ffb347", "Chờ bạn", "01/01 07:00");
    const std::string closed = RowCaption("<i>Xong</i>", "#9ad48a", "Đã đóng", "--/-- --:--");
    EXPECT_EQ(ColourOf(ButtonOf(first)), (Color{0.42f, 0.27f, 0.1f, 1}));
    EXPECT_EQ(ColourOf(ButtonOf(closed)), kIdle);
    EXPECT_EQ(ui()->listContent->sizeDelta().y, 6 + 64 * 3);
    EXPECT_TRUE(Showing("<b>" + kTitle30 + "</b>"));
    EXPECT_TRUE(Showing("Trạng thái: <color=#ffb347>Chờ bạn</color> · Loại: Lỗi kỹ thuật"));
    EXPECT_TRUE(
        Showing("<color=#ffd36a><b>Bạn</b></color>  <color=#9a8f7a>01/01 07:00</color>\n"
                "Tôi mất ‹b›kiếm‹/b›\n\n"
                "<color=#7CFC00><b>Hỗ trợ</b></color>  <color=#9a8f7a>01/01 08:00</color>\n"
                "Đã kiểm tra\n\n"));

    Fill(kReplyHint, " a ");
    Press("Gửi");
    EXPECT_EQ(Status(), "Nhập nội dung phản hồi.");
    EXPECT_EQ(ui()->message->color(), kRed);
    FieldOf(kReplyHint)->setText("");
    Fill(kReplyHint, " ồ, cảm ơn ");
    Press("Gửi");
    RunUntil([&] { return RequestsTo(server, "/auth/tickets/list").size() == 2; });
    RunUntil([] { return Status().empty() && ui()->selected == "T1"; });
    const auto replies = RequestsTo(server, "/auth/tickets/T1/reply");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, R"({"access_token":"tok-7","body":"ồ, cảm ơn"})");

    // An id with "/" and "?" is one step of the address.
    Press(RowCaption("Đổi tên", "#d8c9a3", "Mở", "01/01 07:01"));
    EXPECT_EQ(ui()->selected, "a/b?c");
    Fill(kReplyHint, "Đổi tên giúp tôi");
    Press("Gửi");
    RunUntil([&] { return RequestsTo(server, "/auth/tickets/a%2Fb%3Fc/reply").size() == 1; });
    RunUntil([] { return Status() == "" && !ui()->busy; });

    // A closed ticket of a category the client does not know, with no messages and a time out of range, still shows.
    Press(closed);
    EXPECT_EQ(ui()->selected, "T3");
    EXPECT_TRUE(Showing("Trạng thái: <color=#9ad48a>Đã đóng</color> · Loại: lost_item"));
    EXPECT_TRUE(Showing("Yêu cầu đã đóng. Gửi yêu cầu mới nếu cần hỗ trợ thêm."));
    EXPECT_FALSE(FieldOf(kReplyHint));
    EXPECT_FALSE(ButtonOf("Gửi"));

    Press("+ Gửi yêu cầu mới");
    EXPECT_FALSE(ui()->selected);
    EXPECT_TRUE(FieldOf(kTitleHint));
}

TEST_F(SupportOverlayTest, TicketIdsThatWouldStepOutOfTheRouteAreNeverSent) {
    server.Serve("/auth/tickets/list", R"({"items":[{"id":"..","title":"Lên","status":"open"},)"
                                       R"({"id":".","title":"Ở","status":"open"}]})");
    SupportTicketUI::Open(1, 7);
    for (const char* id : {"..", "."}) {
        RunUntil([] { return bool(ui()->selected); });
        ui()->ShowTicket(id);
        Fill(kReplyHint, "Trả lời");
        Press("Gửi");
        EXPECT_EQ(Status(), "Gửi không thành công") << id;
        EXPECT_EQ(ui()->message->color(), kRed);
        EXPECT_FALSE(ui()->busy);
    }
    RunFrames(5);
    for (const auto& request : server.requests()) EXPECT_EQ(request.target, "/auth/tickets/list");
}

TEST_F(SupportOverlayTest, EveryFailureEndsInRedOnTheStatusLineWithTheFormUsable) {
    const struct {
        ScriptedReply reply;
        const char* shown;
    } lists[] = {{{.body = R"({"detail":"Phiên đăng nhập đã hết hạn"})", .status = 401}, "Phiên đăng nhập đã hết hạn"},
                 {{.body = "<html>"}, "Không tải được danh sách yêu cầu"},
                 {{.body = "{}"}, "Không tải được danh sách yêu cầu"},
                 {{.body = R"({"items":null})"}, "Không tải được danh sách yêu cầu"},
                 {{.body = "[1]"}, "Không tải được danh sách yêu cầu"},
                 {{.body = ""}, "Không tải được danh sách yêu cầu"},
                 {{.status = 503}, "Không kết nối được máy chủ"}};
    std::vector<ScriptedReply> replies;
    for (const auto& each : lists) replies.push_back(each.reply);
    server.On("/auth/tickets/list", replies);
    SupportTicketUI::Open(1, 7);
    for (size_t i = 0; i < std::size(lists); ++i) {
        if (i > 0) {
            // One answer at a time, so that each meets its own request.
            RunUntil([] { return !platform::SceneObject::Find("AccountAuthPost"); });
            ui()->Say("", false);
            ui()->Refresh();
        }
        RunUntil([&] { return Status() == lists[i].shown; });
        EXPECT_EQ(ui()->message->color(), kRed) << i;
        EXPECT_TRUE(Showing("Bạn chưa gửi yêu cầu nào.")) << i;
        EXPECT_TRUE(FieldOf(kTitleHint)) << i;
        EXPECT_THAT(ui()->tickets, IsEmpty());
    }

    server.On("/auth/tickets", {{.body = R"({"detail":"Loại yêu cầu không hợp lệ"})", .status = 400},
                                {.body = R"({"detail":"","id":""})"},
                                {.body = "\x01garbage"}});
    Fill(kTitleHint, "Tiêu đề đủ");
    Fill(kBodyHint, "Nội dung đủ dài");
    for (const char* shown : {"Loại yêu cầu không hợp lệ", "Gửi không thành công", "Gửi không thành công"}) {
        Press("Gửi yêu cầu");
        RunUntil([&] { return !ui()->busy; });
        EXPECT_EQ(Status(), shown);
        EXPECT_EQ(ui()->message->color(), kRed);
    }
    EXPECT_EQ(FieldOf(kTitleHint)->text(), "Tiêu đề đủ");
}

TEST_F(SupportOverlayTest, TheCloseButtonClosesAndLateAnswersAreDropped) {
    server.On("/auth/tickets/list",
              {{.body = kTickets, .fault = ScriptedReply::Fault::Stall, .faultAt = ScriptedReply::kBeforeHead}});
    SupportTicketUI::Open(1, 7);
    const Ref<SupportTicketUI> first = ui();
    SupportTicketUI::Open(1, 8);
    EXPECT_FALSE(first);
    EXPECT_EQ(ui()->roleId, 8);
    server.WaitForStalls(2);
    Press("X");
    EXPECT_FALSE(ui());
    EXPECT_FALSE(platform::SceneObject::Find("SupportTicketUI"));
    server.Resume();
    RunUntil([&] { return platform::SceneObject::Find("AccountAuthPost") == nullptr; });
    RunFrames(3);
    EXPECT_FALSE(platform::SceneObject::Find("SupportTicketUI"));
    SupportTicketUI::Close();
}

TEST_F(SupportOverlayTest, TheSupportButtonSitsBelowTheAnnouncementAndOpensTheOverlay) {
    server.Serve("/auth/tickets/list", R"({"items":[]})");
    if (!platform::EventSystem::current())
        platform::SceneObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    const Ref<RectTransform> bar = RectTransform::Create("Bar");
    bar->sceneObject()->AddComponent<platform::Canvas>();
    bar->sceneObject()->AddComponent<platform::CanvasRaycaster>();
    const Ref<RectTransform> announce = RectTransform::Create("btnAnnounce", bar);
    announce->setAnchorMin({1, 1});
    announce->setAnchorMax({1, 1});
    announce->setPivot({1, 1});
    announce->setSizeDelta({100, 90});
    announce->setAnchoredPosition({-20, -30});
    SupportTicketUI::AttachButton(bar, 5, "oops");
    SupportTicketUI::AttachButton(bar, 5, "9007199254740993");
    int count = 0;
    for (int i = 0; i < bar->childCount(); ++i) count += bar->GetChild(i)->sceneObject()->name() == "btnSupport";
    EXPECT_EQ(count, 1);
    const Ref<RectTransform> button = bar->Find("btnSupport").As<RectTransform>();
    EXPECT_EQ(button->anchorMin(), (platform::Vector2{1, 1}));
    EXPECT_EQ(button->pivot(), (platform::Vector2{1, 1}));
    EXPECT_EQ(button->sizeDelta(), (platform::Vector2{100, 90}));
    EXPECT_EQ(button->anchoredPosition(), (platform::Vector2{-20, -150}));
    // Without the generated picture the button is plain, with its caption.
    const auto label = button->Find("Label");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->sceneObject()->activeSelf());
    EXPECT_EQ(label->sceneObject()->GetComponent<platform::Text>()->text(), "Hỗ trợ");
    EXPECT_EQ(button->sceneObject()->GetComponent<platform::Image>()->color(), kChosen);
    RunFrames(1);
    support::ClickAt(Centre(button));
    ASSERT_TRUE(ui());
    EXPECT_EQ(ui()->serverId, 5);
    EXPECT_EQ(ui()->roleId, 9007199254740993);
    SupportTicketUI::Close();

    // Without an announcement button it keeps a new child's place; character ids that are no 64-bit integer are 0.
    const Ref<RectTransform> plain = RectTransform::Create("Plain");
    const struct {
        const char* text;
        int64_t id;
    } ids[] = {{"abc", 0}, {"", 0}, {"99999999999999999999", 0}, {"12x", 0}, {" 12 ", 12}, {"-5", -5}};
    for (const auto& each : ids) {
        SupportTicketUI::AttachButton(plain, 6, each.text);
        const Ref<RectTransform> made = plain->Find("btnSupport").As<RectTransform>();
        EXPECT_EQ(made->anchoredPosition(), (platform::Vector2{}));
        made->sceneObject()->GetComponent<platform::Button>()->onClick.Invoke();
        ASSERT_TRUE(ui());
        EXPECT_EQ(ui()->roleId, each.id) << each.text;
    }
    SupportTicketUI::AttachButton({}, 1, "1");
    platform::Destroy(bar->sceneObject());
    platform::Destroy(plain->sceneObject());
}

/// The application comes with the generated picture of the support button.
class SupportButtonPicture : public SupportOverlayTest {
protected:
    support::BundleEntries Pictures() const override {
        support::BundleEntries entries = OverlayPictures();
        const platform::Bytes png = platform::Bitmap(120, 48, {180, 110, 30, 255}).EncodePng();
        entries["GeneratedUIButtons/Support.png"] = std::string(png.begin(), png.end());
        return entries;
    }
};

TEST_F(SupportButtonPicture, TheButtonShowsThePictureInWhiteAndHidesItsCaption) {
    const Ref<RectTransform> bar = RectTransform::Create("Bar");
    SupportTicketUI::AttachButton(bar, 1, "2");
    const auto button = bar->Find("btnSupport");
    ASSERT_TRUE(button);
    const auto image = button->sceneObject()->GetComponent<platform::Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->rect().width, 120);
    EXPECT_EQ(image->color(), Color::kWhite);
    EXPECT_FALSE(button->Find("Label")->sceneObject()->activeSelf());
    platform::Destroy(bar->sceneObject());
}

TEST_F(SupportOverlayTest, ScriptsOpenTheOverlayAndReadItsRecords) {
    server.Serve("/auth/tickets/list", R"({"items":[]})");
    support::RunChunk(*platform::LuaState::Create(), R"(
        local ui = host.main.SupportTicketUI
        ui.Open(4, 9007199254740993)
        assert(ui.instance ~= nil and ui.instance.roleId == 9007199254740993 and ui.instance.serverId == 4)
        assert(ui.When(0) == "01/01 07:00" and ui.CategoryName("payment") == "Nạp tiền")
        assert(ui.Categories[1] == "account" and ui.CategoryNames[5] == "Vi phạm")
        local request = host.main.SupportTicketUI.CreateRequest()
        request.role_id = 9007199254740993
        assert(request.role_id == 9007199254740993)
        assert(host.main.SupportTicketUI.Ticket().messages == nil)
        ui.Close()
        assert(ui.instance == nil)
    )");
    EXPECT_FALSE(ui());
}

}  // namespace
}  // namespace keln::shell
