/*
 * Opens the support overlay on a canned ticket list and checks, at two screen sizes, that the
 * conversation and then the new-ticket form are laid out and drawn whole. Layout is checked on the
 * live objects, and drawing on pixels of a screenshot taken after the frames have settled.
 */
#include <gmock/gmock.h>

#include "tests/shell/drawing/screen_pictures.h"
#include "tests/shell/support/support_overlay_fixture.h"

namespace keln::shell {
namespace {

using platform::Bitmap;
using platform::RectTransform;
using platform::Ref;

// The test waits for T000002, the first entry, to be selected. It alone has messages, from both
// sides and with markup in one body, so its conversation has text to lay out.
constexpr char kTickets[] =
    R"({"items":[{"id":"T000002","title":"Không nhận được quà nạp lần đầu","category":"payment",)"
    R"("status":"waiting_player","status_text":"Chờ bạn phản hồi","updated":1767250800,"messages":[)"
    R"({"from":"player","body":"Tôi đã nạp 50.000đ lúc 20:15 nhưng chưa nhận được quà. Mã đơn: NAP-88231.",)"
    R"("created":1767247200},)"
    R"({"from":"staff","body":"Chào bạn, chúng tôi đã kiểm tra đơn NAP-88231. Bạn vui lòng đăng nhập lại để nhận quà.",)"
    R"("created":1767250800},)"
    R"({"from":"player","body":"Vẫn chưa có. Trong thư chỉ thấy dòng <b>lỗi</b> màu đỏ.","created":1767254400}]},)"
    R"({"id":"T000001","title":"Nhiệm vụ Rừng Sâu không hoàn thành được","category":"gameplay",)"
    R"("status":"resolved","status_text":"Đã giải quyết","updated":1767160000,"messages":[]},)"
    R"({"id":"T000000","title":"Đổi tên nhân vật","category":"account","status":"closed",)"
    R"("status_text":"Đã đóng","updated":1767000000,"messages":[]}]})";

/// The overlay at a desktop's and at a phone's size, drawn by the real driver with no display.
class SupportScreens : public SupportOverlayTest, public testing::WithParamInterface<ScreenSize> {
protected:
    /// The panel lies whole on the screen.
    void ExpectPanelOnScreen() const {
        // Corner 0 is held against the lower bounds and corner 2, opposite it, against the upper
        // ones, so these two cover the whole rectangle.
        const auto corners = ui()->transform()->Find("Panel").As<RectTransform>()->GetWorldCorners();
        EXPECT_GE(corners[0].x, 0);
        EXPECT_GE(corners[0].y, 0);
        EXPECT_LE(corners[2].x, GetParam().width);
        EXPECT_LE(corners[2].y, GetParam().height);
    }

    // As a member of the derived class, the desktop is built after the base fixture and destroyed
    // before it.
    platform::Desktop desktop{{.width = GetParam().width, .height = GetParam().height, .offscreen = true}};
};

TEST_P(SupportScreens, ATicketsConversationAndTheNewTicketFormShowWhole) {
    // The reply has to be in place before the overlay opens and the wait for its selection begins.
    server.Serve("/auth/tickets/list", kTickets);
    SupportTicketUI::Open(2, 9007199254740993);
    RunUntil([] { return ui()->selected == "T000002"; });
    // This picture is dropped: the call adds three more frames for the newly arrived ticket to
    // settle.
    Frame(desktop);
    const Bitmap ticket = Frame(desktop);
    Keep(ticket, "support-ticket", GetParam());
    const auto conversation = ui()->right->Find("Scroll/Content/Text");
    ASSERT_TRUE(conversation);
    // The staff's answer wraps within the conversation's width.
    ExpectEveryCaptionFits(*ui()->sceneObject(), {conversation->sceneObject()->GetComponent<platform::Text>()});
    ExpectPanelOnScreen();
    for (const char* caption : {"Gửi", "X", "+ Gửi yêu cầu mới"}) {
        const auto button = ButtonOf(caption);
        ASSERT_TRUE(button) << caption;
        // A button can exist and still be hidden, so the pixel at its centre must differ from the
        // one at (2, 2) by more than 12, summed over the three channels.
        EXPECT_TRUE(Drawn(ticket, Centre(button->sceneObject()->transform().As<RectTransform>()))) << caption;
    }

    Press("+ Gửi yêu cầu mới");
    Fill(kTitleHint, "Mất trang bị sau khi nâng cấp");
    const Bitmap form = Frame(desktop);
    Keep(form, "support-new", GetParam());
    // No text is named as flowing here, so each shown caption of the form has to fit on one line.
    ExpectEveryCaptionFits(*ui()->sceneObject());
    for (const char* caption : {"Tài khoản", "Lỗi chơi game", "Nạp tiền", "Lỗi kỹ thuật", "Vi phạm", "Gửi yêu cầu"}) {
        const auto button = ButtonOf(caption);
        ASSERT_TRUE(button) << caption;
        EXPECT_TRUE(Drawn(form, Centre(button->sceneObject()->transform().As<RectTransform>()))) << caption;
    }
}

// NameOf turns the sizes into the test name suffixes 1280x720 and 2400x1080.
INSTANTIATE_TEST_SUITE_P(Sizes, SupportScreens, testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}), NameOf);

}  // namespace
}  // namespace keln::shell
