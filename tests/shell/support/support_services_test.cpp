#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/json/json.h"
#include "platform/json/record_mapping.h"
#include "platform/net/http_request.h"
#include "tests/shell/support/support_overlay_fixture.h"
#include "tests/support/sample_services.h"

namespace keln::shell {
namespace {

using platform::Json;
using ::testing::HasSubstr;

constexpr int64_t kCharacter = 9007199254740993;  // 2^53 + 1: a double would make it ...992.

/// The sample's own account service over loopback TLS, with the staff's side on its control port.
class SupportOverSampleServices : public SupportOverlayTest {
protected:
    void SetUp() override {
        SupportOverlayTest::SetUp();
        ASSERT_TRUE(services.facts.isObject()) << "the sample's services did not start";
        platform::Http::SetExtraCaFile(services.facts["certificate"].AsText());
        platform::Preferences::SetString(
            kAccountUrlKey, fmt::format("https://localhost:{}", services.facts["ports"]["account"].AsInt32()));
        AccountLoginUI::SetAccessToken("");
    }

    /// The body of a POST through the client, once it has come.
    static std::string Post(const std::string& route, const std::string& json) {
        std::optional<std::string> answer;
        AccountLoginUI::PostAuth(route, json, [&](std::string text) { answer = std::move(text); });
        RunUntil([&] { return answer.has_value(); });
        return answer.value_or("");
    }

    /// A request to the control port, which speaks plain HTTP on loopback.
    Json Control(const std::string& route, std::optional<std::string> body = std::nullopt) const {
        platform::HttpCall call{services.facts["control"].AsText() + route};
        if (body) {
            call.verb = platform::HttpVerb::Post;
            call.body.assign(body->begin(), body->end());
        }
        const auto request = std::make_shared<platform::HttpRequest>(std::move(call), 10);
        request->Send();
        RunUntil([&] { return request->isDone(); });
        EXPECT_TRUE(request->succeeded()) << route << ": " << request->status() << " " << request->text();
        return Json::Parse(request->text());
    }

    void LogIn() {
        const std::string credentials = R"({"username":"ticket_hero","password":"mật khẩu 1"})";
        Post("/auth/register", credentials);
        const auto reply = platform::ParseRecord<LoginReply>(Post("/auth/login", credentials));
        ASSERT_TRUE(reply && !reply->access_token.empty());
        AccountLoginUI::SetAccessToken(reply->access_token);
    }

    support::SampleServices services;
};

TEST_F(SupportOverSampleServices, ATicketIsFiledListedAnsweredAndClosedWithTheExactCharacterId) {
    LogIn();
    SupportTicketUI::Open(2, kCharacter);
    RunUntil([] { return Showing("Bạn chưa gửi yêu cầu nào."); });
    Press("Lỗi kỹ thuật");
    Fill(kTitleHint, "Mất Kiếm Rồng sau nâng cấp");
    Fill(kBodyHint, "Tôi nâng cấp <b>Kiếm Rồng</b> lên +7 thì nó biến mất khỏi túi đồ.");
    Press("Gửi yêu cầu");
    RunUntil([] { return ui()->selected.has_value(); });
    const std::string id = *ui()->selected;
    EXPECT_TRUE(Showing("Trạng thái: <color=#d8c9a3>Đang chờ xử lý</color> · Loại: Lỗi kỹ thuật"));

    // The service holds the id exactly, and the list hands it back exactly.
    const Json held = Control("/tickets");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["role_id"].AsInt64(), kCharacter);
    EXPECT_EQ(held[0]["server_id"].AsInt32(), 2);
    EXPECT_EQ(held[0]["category"].AsText(), "bug");
    EXPECT_EQ(held[0]["owner"].AsText(), "ticket_hero");
    const Json listed = Json::Parse(
        Post("/auth/tickets/list", fmt::format(R"({{"access_token":"{}"}})", AccountLoginUI::AccessToken())));
    EXPECT_EQ(listed["items"][0]["role_id"].AsInt64(), kCharacter);
    EXPECT_EQ(listed["items"][0]["id"].AsText(), id);

    // The staff answers; the player's reply brings the answer in, and the ticket is open again.
    const Json answered =
        Control(fmt::format("/tickets/{}/answer", id), R"({"body":"Chúng tôi đã tìm thấy kiếm và trả lại."})");
    EXPECT_EQ(answered["status"].AsText(), "waiting_player");
    Fill(kReplyHint, "Cảm ơn, tôi đã nhận lại.");
    Press("Gửi");
    RunUntil([] { return !ui()->busy && Status().empty(); });
    const std::vector<std::string> shown = Shown();
    const auto conversation = std::find_if(
        shown.begin(), shown.end(), [](const std::string& text) { return text.find("Hỗ trợ</b>") != text.npos; });
    ASSERT_NE(conversation, shown.end());
    EXPECT_THAT(*conversation, HasSubstr("‹b›Kiếm Rồng‹/b›"));
    EXPECT_THAT(*conversation, HasSubstr("<color=#7CFC00><b>Hỗ trợ</b></color>"));
    EXPECT_THAT(*conversation, HasSubstr("Chúng tôi đã tìm thấy kiếm và trả lại.\n\n"));
    EXPECT_THAT(*conversation, HasSubstr("Cảm ơn, tôi đã nhận lại.\n\n"));
    EXPECT_EQ(Control("/tickets")[0]["messages"].size(), 4u);

    Control(fmt::format("/tickets/{}/answer", id), R"({"body":"Đã xong.","status":"closed"})");
    SupportTicketUI::Open(2, kCharacter);
    RunUntil([] { return Showing("Yêu cầu đã đóng. Gửi yêu cầu mới nếu cần hỗ trợ thêm."); });
    EXPECT_FALSE(FieldOf(kReplyHint));
}

TEST_F(SupportOverSampleServices, AStaleTokenShowsTheServicesOwnDetail) {
    AccountLoginUI::SetAccessToken("stale");
    SupportTicketUI::Open(1, 1);
    RunUntil([] { return Status() == "Phiên đăng nhập đã hết hạn"; });
    EXPECT_TRUE(FieldOf(kTitleHint));
}

}  // namespace
}  // namespace keln::shell
