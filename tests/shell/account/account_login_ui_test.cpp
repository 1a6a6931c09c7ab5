/*
 * Drives the account overlay as a player would, with clicks, typed text and keys, against a local
 * server that answers from a script. A test usually opens the server list, picks a row to reach
 * the login form, submits it and then looks at three things: the texts on screen, the requests the
 * server received and the replies handed to the login callback. Requests finish in later frames,
 * so tests wait with RunUntil before they check. Tests that depend on what a fresh launch
 * remembers or forgets run in a process of their own.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/controls/scroll_view.h"
#include "platform/controls/toggle.h"
#include "platform/input/event_system.h"
#include "platform/json/json.h"
#include "shell/art/crisp_text.h"
#include "tests/shell/account/account_overlay_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"
#include "tests/support/test_process.h"

namespace keln::shell {
namespace {

using platform::Json;
using platform::Key;
using platform::Ref;
using support::RunFrames;
using support::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace Preferences = platform::Preferences;

// The name "12服" is shown as "Server 1". Statuses 0 and 1 are shown as not yet full, 2 as full and
// 3 as under maintenance, and the last two cannot be chosen.
constexpr char kList[] = R"({"items":[{"id":1,"name":"12服","status":1},{"id":2,"name":"Rồng Lửa","status":0},)"
                         R"({"id":3,"name":"Nuôi Thú","status":2},{"id":4,"name":"Bảo Kiếm","status":3}]})";
// The login callback receives this text unchanged, so tests compare it whole.
constexpr char kLoginReply[] = R"({"open_id":"u1","access_token":"tok-9"})";

// Gives a null reference when the part does not exist or has no input field.
Ref<platform::InputField> Field(std::string_view path) {
    const auto part = AccountOverlayTest::Part(path);
    return part ? part->sceneObject()->GetComponent<platform::InputField>() : Ref<platform::InputField>();
}

// False both for a part that does not exist and for one that is inactive itself or under an
// inactive parent. Where a test needs the part to be absent, it asks Part instead.
bool Shown(std::string_view path) {
    const auto part = AccountOverlayTest::Part(path);
    return part && part->sceneObject()->activeInHierarchy();
}

// The name of the object with the focus, or an empty string when nothing has it.
std::string Selected() {
    const auto selected = platform::EventSystem::current()->selected();
    return selected ? selected->name() : "";
}

TEST_F(AccountOverlayTest, AServerIsChosenAnAccountRegisteredAndLoggedIntoByHand) {
    server.On("/auth/register", {{.body = R"({"ok":true})"}});
    server.On("/auth/login", {{.body = kLoginReply}});
    OpenOnList(kList);
    EXPECT_EQ(overlay()->sceneObject()->name(), "VelkoServerSelect");
    EXPECT_FALSE(Shown("ServerForm/ServerViewport"));
    // The list stays folded until the group is clicked; its rows can be reached only then.
    Click("ServerForm/ServerGroup");
    ASSERT_TRUE(Shown("ServerForm/ServerViewport"));
    EXPECT_TRUE(Shown("ServerForm/GroupArrow"));
    Click("ServerForm/ServerViewport/ServerRows/Server_2");
    ASSERT_EQ(overlay()->sceneObject()->name(), "AccountLoginUI");
    EXPECT_EQ(TextOf("Form/Title"), "[Rồng Lửa]");
    EXPECT_EQ(AccountLoginUI::SelectedLoginServer(), 2);
    // An empty account field has the focus.
    EXPECT_EQ(Selected(), "Username");

    // Registering adds the confirmation field and hides the toggle for remembering the password.
    Click("Form/SwitchMode");
    EXPECT_EQ(TextOf("Form/Title"), "Đăng ký · Rồng Lửa");
    EXPECT_TRUE(Shown("Form/Confirmation"));
    EXPECT_FALSE(Shown("Form/RememberPassword"));
    Type("Form/Username", "hero_one");
    // The text typed next goes to whatever has the focus, so these steps also prove the tab order
    // from the name to the password to its confirmation.
    support::PressKeys({Key::Tab});
    EXPECT_EQ(Selected(), "Password");
    support::TypeText("mật khẩu 1");
    support::PressKeys({Key::Tab});
    EXPECT_EQ(Selected(), "ConfirmPassword");
    support::TypeText("mật khẩu 1");
    Click("Form/Submit");
    RunUntil([&] { return TextOf("Form/Message") == "Đăng ký thành công. Hãy đăng nhập."; });
    // After registering, the form is back in login mode with the name kept and the password
    // emptied, so the player has to type it again.
    EXPECT_EQ(Field("Form/Username")->text(), "hero_one");
    EXPECT_FALSE(Shown("Form/Confirmation"));
    EXPECT_EQ(Field("Form/Password")->text(), "");

    Type("Form/Password", "mật khẩu 1");
    Click("Form/RememberPassword/RememberLabel");
    EXPECT_TRUE(overlay()->rememberPassword->isOn());
    // Clicking the toggle moved the focus away; Return must be pressed inside the password field
    // to submit the form.
    Click("Form/Password");
    support::PressKeys({Key::Return});
    RunUntil([&] { return !logins.empty(); });
    EXPECT_THAT(logins, ElementsAre(kLoginReply));
    EXPECT_FALSE(overlay());

    const auto requests = server.requests();
    // The first request is the server list. The confirmation is compared in the form and not sent:
    // the body holds the name and one password.
    ASSERT_THAT(requests, SizeIs(3));
    EXPECT_EQ(requests[1].target, "/auth/register");
    EXPECT_EQ(requests[1].body, R"({"username":"hero_one","password":"mật khẩu 1"})");
    EXPECT_EQ(requests[2].target, "/auth/login");
    EXPECT_EQ(AccountLoginUI::AccessToken(), "tok-9");
    EXPECT_EQ(Preferences::GetString(kLastLoginAccountKey), "hero_one");
    // Reads the file on disk, so the owner of the saved password has really been written and is
    // not just held in memory.
    EXPECT_EQ(Json::Parse(data.Read("preferences.json"))[SavedPasswordOwner].AsText(), "hero_one");

    // The next overlay for that account starts with the password and the submit button selected.
    RunFrames(1);
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    // A different server is picked than before, which shows that the saved password belongs to the
    // account and not to the server.
    Click("ServerForm/ServerViewport/ServerRows/Server_1");
    EXPECT_EQ(Field("Form/Username")->text(), "hero_one");
    EXPECT_EQ(Field("Form/Password")->text(), "mật khẩu 1");
    EXPECT_TRUE(overlay()->rememberPassword->isOn());
    EXPECT_EQ(Selected(), "Submit");
    // One changed letter of the name empties the password; the toggle turned off forgets the stored one.
    Click("Form/Username");
    support::PressKeys({Key::Backspace});
    EXPECT_EQ(Field("Form/Password")->text(), "");
    Click("Form/RememberPassword/Box");
    EXPECT_FALSE(Preferences::HasKey(SavedPassword));
}

TEST_F(AccountOverlayTest, EveryLabelOfTheListAndTheFormIsCrisp) {
    const auto allCrisp = [] {
        // Inactive objects are included because the rows stay hidden until the group is clicked.
        const auto texts =
            overlay()->sceneObject()->GetComponentsInChildren<platform::Text>(platform::Inactive::Include);
        // Without this, an overlay with no texts at all would pass the loop below.
        EXPECT_THAT(texts, Not(IsEmpty()));
        for (const Ref<platform::Text>& text : texts) {
            EXPECT_TRUE(text.As<::shell::CrispText>()) << text->sceneObject()->name() << ": " << text->text();
        }
    };
    OpenOnList(kList);
    allCrisp();
    Click("ServerForm/ServerGroup");
    Click("ServerForm/ServerViewport/ServerRows/Server_2");
    // Makes sure that the second check looks at the form and not at the list again.
    ASSERT_EQ(overlay()->sceneObject()->name(), "AccountLoginUI");
    allCrisp();
}

TEST_F(AccountOverlayTest, RowsShowTheirStatusAndOnlyOpenOnesChoose) {
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    const std::string rows = "ServerForm/ServerViewport/ServerRows/";
    EXPECT_EQ(TextOf(rows + "Server_1/Label"), "Server 1 (Chưa đầy)");
    EXPECT_EQ(TextOf(rows + "Server_2/Label"), "Rồng Lửa (Chưa đầy)");
    EXPECT_EQ(TextOf(rows + "Server_3/Label"), "Nuôi Thú (Đầy)");
    EXPECT_EQ(TextOf(rows + "Server_4/Label"), "Bảo Kiếm (Bảo trì)");
    // A full server and one under maintenance ignore the click, so the list stays in front.
    for (const char* closed : {"Server_3", "Server_4"}) {
        Click(rows + closed);
        EXPECT_EQ(overlay()->sceneObject()->name(), "VelkoServerSelect") << closed;
    }
    // Four rows of 26 each.
    EXPECT_EQ(Part("ServerForm/ServerViewport")->sizeDelta().y, 104);
}

TEST_F(AccountOverlayTest, TheViewportGrowsToSixteenRowsAndScrollsPastThem) {
    // No servers leave the height of one row, 26, for the message. Sixteen rows fill 16 × 26 = 416
    // without scrolling, and the seventeenth keeps that height and turns scrolling on.
    for (const int count : {0, 16, 17}) {
        std::string items;
        for (int i = 1; i <= count; ++i)
            items += fmt::format("{}{{\"id\":{},\"name\":\"S{}\"}}", i > 1 ? "," : "", i, i);
        OpenOnList(fmt::format(R"({{"items":[{}]}})", items));
        Click("ServerForm/ServerGroup");
        const auto viewport = Part("ServerForm/ServerViewport");
        EXPECT_EQ(viewport->sizeDelta().y, count ? 416 : 26) << count;
        EXPECT_EQ(viewport->sceneObject()->GetComponent<platform::ScrollView>()->vertical, count > 16) << count;
        EXPECT_EQ(TextOf("ServerForm/ServerViewport/NoServers"), count ? "<none>" : "Chưa có máy chủ mở");
        AccountLoginUI::Close();
        RunFrames(1);
    }
}

TEST_F(AccountOverlayTest, BadListsLeaveAMessageAndAFailedOneARetry) {
    // Members of the wrong kind make a list as unreadable as text that is not JSON: an id that is no number, or one
    // past 32 bits, would otherwise become a server 0 that can be clicked.
    const std::vector<std::string> unreadable = {"<html>",
                                                 "",
                                                 R"({"items":"nope"})",
                                                 R"({"items":[{"id":"abc","name":"A"}]})",
                                                 R"({"items":[{"id":2147483648,"name":"A"}]})",
                                                 R"({"items":[{"id":1,"name":7}]})",
                                                 R"({"items":[{"id":1,"status":"2"}]})"};
    // The replies are used up in order: the failure comes first, then the unreadable lists, then
    // the one that can be read.
    std::vector<support::ScriptedReply> replies = {{.status = 503}};
    for (const std::string& body : unreadable) replies.push_back({.body = body});
    replies.push_back({.body = R"({"items":[{"id":1,"name":"Rồng \ud800 Lửa"}]})"});
    server.On("/auth/servers", replies);
    AccountLoginUI::Open({});
    RunUntil([] { return TextOf("ServerForm/Message") == "Không tải được máy chủ. Thử lại."; });
    // The retry takes the second reply, which is the first unreadable list.
    Click("ServerForm/Retry");
    RunUntil([] { return TextOf("ServerForm/Message") == "Danh sách máy chủ không hợp lệ"; });
    // An unreadable list offers no retry; only a new overlay reads it again.
    EXPECT_FALSE(Part("ServerForm/Retry"));
    // Starts at 1 because the retry above has already used entry 0.
    for (size_t more = 1; more < unreadable.size(); ++more) {
        AccountLoginUI::Open({});
        RunUntil([] { return TextOf("ServerForm/Message") == "Danh sách máy chủ không hợp lệ"; });
        EXPECT_FALSE(Part("ServerForm/ServerGroup")) << unreadable[more];
    }
    // Half a surrogate pair in a name is one replacement character, not an unreadable list.
    AccountLoginUI::Open({});
    RunUntil([] { return bool(Part("ServerForm/ServerGroup")); });
    Click("ServerForm/ServerGroup");
    EXPECT_EQ(TextOf("ServerForm/ServerViewport/ServerRows/Server_1/Label"), "Rồng \uFFFD Lửa (Chưa đầy)");
    // Nine replies were set, but this request is the tenth and the refresh below the eleventh; the
    // last reply answers them again.
    AccountLoginUI::Open({});
    RunUntil([] { return bool(Part("ServerForm/ServerGroup")); });
    Click("Menu");
    Click("ClassicMenu/RefreshMenu");
    // The click replaces the list with this message at once, before any reply can arrive.
    EXPECT_EQ(TextOf("ServerForm/Message"), "Đang tải máy chủ…");
    RunUntil([] { return bool(Part("ServerForm/ServerGroup")); });
    // Besides the unreadable lists there were the failed request, the readable one, the reopening
    // and the refresh. The menu and the group send nothing.
    EXPECT_THAT(server.requests(), SizeIs(unreadable.size() + 4));
}

TEST_F(AccountOverlayTest, TheFormRefusesWhatTheServiceWouldAndShowsItsAnswers) {
    // One reply per submit, in the order of the messages expected below. The ninth is the first
    // complete one: both members have to be there and be strings.
    server.On("/auth/login", {{.body = R"({"detail":"Sai mật khẩu"})", .status = 401},
                              {.status = 500},
                              {.body = R"({"detail":42})", .status = 401},
                              {.body = ""},
                              {.body = "not json"},
                              {.body = R"({"open_id":"u1"})"},
                              {.body = R"({"open_id":123,"access_token":true})"},
                              {.body = R"({"open_id":"u1","access_token":["t"]})"},
                              {.body = kLoginReply}});
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    Click("ServerForm/ServerViewport/ServerRows/Server_1");
    // Each entry breaks one rule by the smallest step: names of 5 and 33 characters, a hyphen, and
    // passwords of 7 and 65 characters.
    const struct {
        const char* name;
        const char* password;
        const char* message;
    } refused[] = {
        {"short", "password1", "Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _"},
        {"has-hyphen", "password1", "Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _"},
        {"a23456789012345678901234567890123", "password1", "Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _"},
        {"hero_one", "1234567", "Mật khẩu cần 8–64 ký tự"},
        {"hero_one", "12345678901234567890123456789012345678901234567890123456789012345", "Mật khẩu cần 8–64 ký tự"}};
    for (const auto& each : refused) {
        // Setting the text directly goes around the filter on typed characters, so the hyphen
        // reaches the check made on submit.
        Field("Form/Username")->setText(each.name);
        Field("Form/Password")->setText(each.password);
        Click("Form/Submit");
        EXPECT_EQ(TextOf("Form/Message"), each.message) << each.name << " " << each.password;
    }
    // That one request is the server list; the refused entries were stopped before anything was
    // sent.
    EXPECT_THAT(server.requests(), SizeIs(1));

    // The service's own words are shown only when its detail is text. A failure without such a
    // text, such as status 500 or the detail 42, gets the general message, and a successful status
    // with an unusable body gets the one about an invalid reply.
    for (const char* expected : {"Sai mật khẩu", "Không kết nối được dịch vụ tài khoản. Thử lại.",
                                 "Không kết nối được dịch vụ tài khoản. Thử lại.", "Phản hồi đăng nhập không hợp lệ",
                                 "Phản hồi đăng nhập không hợp lệ", "Phản hồi đăng nhập không hợp lệ",
                                 "Phản hồi đăng nhập không hợp lệ", "Phản hồi đăng nhập không hợp lệ"}) {
        // The spaces around the name are removed before it is checked and sent, as the body
        // compared below shows.
        Field("Form/Username")->setText("  hero_one ");
        Field("Form/Password")->setText("password1");
        Click("Form/Submit");
        // The click itself sets the message and disables the button, so a second click cannot send
        // the login twice while the first is under way.
        EXPECT_EQ(TextOf("Form/Message"), "Đang kết nối…");
        EXPECT_FALSE(overlay()->submit->interactable());
        RunUntil([&] { return !overlay()->busy; });
        EXPECT_EQ(TextOf("Form/Message"), expected);
        EXPECT_TRUE(overlay()->submit->interactable());
    }
    EXPECT_EQ(server.requests().back().body, R"({"username":"hero_one","password":"password1"})");
    // None of the eight failed replies may have reached the callback; the next submit gets the
    // complete one.
    EXPECT_THAT(logins, IsEmpty());
    Field("Form/Password")->setText("password1");
    Click("Form/Submit");
    RunUntil([&] { return !logins.empty(); });
}

TEST_F(AccountOverlayTest, OnlyLettersDigitsAndUnderscoreCanBeTypedAsAName) {
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    Click("ServerForm/ServerViewport/ServerRows/Server_1");
    // The hyphen and the accented letter are dropped as they are typed, while the characters after
    // them still arrive.
    Type("Form/Username", "ab-é_9Z");
    EXPECT_EQ(Field("Form/Username")->text(), "ab_9Z");
}

TEST_F(AccountOverlayTest, CancelDuringALoginGoesBackAndTheLateReplyChangesNothing) {
    // This reply is held back until Resume, which keeps the login under way for as long as the
    // test needs.
    server.On("/auth/login", {ScriptedReply::Silence()});
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    Click("ServerForm/ServerViewport/ServerRows/Server_1");
    Field("Form/Username")->setText("hero_one");
    Field("Form/Password")->setText("password1");
    Click("Form/Submit");
    // Cancelling has to happen after the request has arrived; otherwise there would be no late
    // reply to test.
    server.WaitForStalls(1);
    Click("Form/Cancel");
    EXPECT_EQ(overlay()->sceneObject()->name(), "VelkoServerSelect");
    // The group was opened once in this overlay, so the list shows at once.
    EXPECT_TRUE(Shown("ServerForm/ServerViewport"));
    server.Resume();
    // Gives the released reply twenty frames to arrive. It must neither call back nor replace the
    // list that is shown now.
    RunFrames(20);
    EXPECT_THAT(logins, IsEmpty());
    EXPECT_TRUE(Part("ServerForm/ServerGroup"));
}

TEST_F(AccountOverlayTest, TheMenuToggles) {
    OpenOnList(kList);
    Click("Menu");
    EXPECT_TRUE(Part("ClassicMenu/RegisterMenu"));
    Click("Menu");
    // The second click removes the menu altogether instead of hiding it.
    EXPECT_FALSE(Part("ClassicMenu"));
    Click("Menu");
    Click("ClassicMenu/RegisterMenu");
    EXPECT_EQ(TextOf("Form/Title"), "Đăng ký · ZU Mobile");
    // The menu leads to registering without a server being chosen, so the selected one stays 0.
    EXPECT_EQ(AccountLoginUI::SelectedLoginServer(), 0);
    Click("Form/Cancel");
    EXPECT_TRUE(Part("ServerForm/ServerGroup"));
}

TEST_F(AccountOverlayTest, AfterLoginTheListKeepsOnlyTheReadyServersAndCanChangeAccount) {
    // Until a pre-login list is read in the process, every server is kept: a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::vector<std::string> chosen;
        const auto keep = [&](std::string id) { chosen.push_back(std::move(id)); };
        const std::string three = R"({"items":[{"id":1,"name":"A"},{"id":2,"name":"B"},{"id":9,"name":"C"}]})";
        // After login the list is handed in as text instead of being fetched, and the choice goes
        // to the callback instead of to the login form.
        AccountLoginUI::OpenServers(three, 1, keep);
        EXPECT_TRUE(Part("ServerForm/ServerViewport/ServerRows/Server_9"));
        // Here the rows show at once, without a click on the group.
        EXPECT_TRUE(Shown("ServerForm/ServerViewport"));
        AccountLoginUI::Close();
        RunFrames(1);

        // Reading this list before login is what limits the later one: server 9 is not in it and
        // disappears from the three.
        OpenOnList(R"({"items":[{"id":1,"name":"A"},{"id":2,"name":"B"}]})");
        AccountLoginUI::OpenServers(three, 1, keep);
        RunFrames(1);
        EXPECT_FALSE(Part("ServerForm/ServerViewport/ServerRows/Server_9"));
        Click("ServerForm/ServerViewport/ServerRows/Server_2");
        // The callback gets the id as text, and the overlay closes with the choice.
        EXPECT_THAT(chosen, ElementsAre("2"));
        EXPECT_FALSE(overlay());
        RunFrames(1);

        AccountLoginUI::SetAccessToken("tok");
        AccountLoginUI::OpenServers(three, 1, keep);
        Click("Menu");
        Click("ClassicMenu/LogoutMenu");
        // Logging out is reported through the same callback with an empty id, and the access token
        // is cleared.
        EXPECT_THAT(chosen, ElementsAre("2", ""));
        EXPECT_EQ(AccountLoginUI::AccessToken(), "");
        EXPECT_THAT(logins, IsEmpty());
    });
}

TEST_F(AccountOverlayTest, AServerListThatIsNotJsonLeavesNoOverlay) {
    support::LogCapture log;
    // An overlay is already open here, so the first bad list has to take it away as well as open
    // none.
    OpenOnList(kList);
    for (const char* bad : {"", "[1]", "{", "<html>"}) {
        AccountLoginUI::OpenServers(bad, 1, {});
        RunFrames(1);
        EXPECT_FALSE(overlay()) << bad;
        // Looking the objects up by name also finds one that the overlay has let go of but that is
        // still in the scene.
        EXPECT_FALSE(platform::SceneObject::Find("VelkoServerSelect")) << bad;
        EXPECT_FALSE(platform::SceneObject::Find("AccountLoginUI")) << bad;
    }
    // The next one opens and takes clicks.
    AccountLoginUI::OpenServers(R"({"items":[{"id":5,"name":"E"}]})", 1, {});
    Click("Menu");
    EXPECT_TRUE(Part("ClassicMenu/LogoutMenu"));
}

TEST_F(AccountOverlayTest, ThePanelFitsTheSafeAreaAboveTheKeyboard) {
    OpenOnList(kList);
    Click("ServerForm/ServerGroup");
    Click("ServerForm/ServerViewport/ServerRows/Server_1");
    // The scale is the free height less 24, divided by 245, and kept between 0.35 and 1.5. A
    // height of 768 would give 3.04 and is held at 1.5; a height of 100 would give 0.31 and is
    // raised to 0.35. The position is the distance from the middle of the screen to the middle of
    // the free part: for the safe area from 668 to 768 that is 718 - 384 = 334.
    const struct {
        int width, height;
        platform::Rect safe, keyboard;
        float scale, y;
    } cases[] = {{1024, 768, {0, 0, 1024, 768}, {}, 1.5f, 0},
                 {2400, 1080, {0, 0, 2400, 1080}, {}, 1.5f, 0},
                 {1024, 768, {0, 668, 1024, 100}, {}, 0.35f, 334},
                 // A keyboard over the lower half leaves 384 pixels: (384 - 24) / 245.
                 {1024, 768, {0, 0, 1024, 768}, {0, 0, 1024, 384}, 360.0f / 245, 192}};
    for (const auto& each : cases) {
        platform::Screen::SetSize(each.width, each.height);
        platform::Screen::SetSafeArea(each.safe);
        // A case without a keyboard has an empty rectangle, which also puts away one shown by an
        // earlier case.
        platform::InjectInput::ScreenKeyboard(each.keyboard.height > 0, each.keyboard);
        RunFrames(2);
        const auto panel = Part("Form");
        EXPECT_NEAR(panel->localScale().x, each.scale, 1e-4) << each.width;
        EXPECT_NEAR(panel->anchoredPosition().y, each.y, 1e-3) << each.width;
    }
}

TEST_F(AccountOverlayTest, TheNextLaunchFillsInTheRememberedPassword) {
    const auto choose = [&] {
        OpenOnList(kList);
        Click("ServerForm/ServerGroup");
        Click("ServerForm/ServerViewport/ServerRows/Server_2");
    };
    // Each launch answers from a server of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        choose();
        server.On("/auth/login", {{.body = kLoginReply}});
        Type("Form/Username", "hero_two");
        // Letters with marks and a symbol show that the password comes back from storage character
        // for character.
        Type("Form/Password", "Mật-khẩu ❤ 2");
        Click("Form/RememberPassword/Box");
        Click("Form/Submit");
        RunUntil([&] { return !logins.empty(); });
    });
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // Nothing is left in memory from the first process, so the name and password can come only
        // from the files at the paths they share.
        choose();
        EXPECT_EQ(Field("Form/Username")->text(), "hero_two");
        EXPECT_EQ(Field("Form/Password")->text(), "Mật-khẩu ❤ 2");
        EXPECT_EQ(Selected(), "Submit");
    });
}

TEST_F(AccountOverlayTest, ScriptsReachTheClientAndTheOverlay) {
    // The callback of PostAuth has to run before the call returns, as the next line of the chunk
    // already counts its answers. This path yields one empty answer. The chunk opens the list and
    // closes it again from Lua, so no overlay may be left afterwards.
    support::RunChunk(*platform::LuaState::Create(), R"(
        local ui = host.main.AccountLoginUI
        local answers = {}
        ui.PostAuth("/game/gateway", "{}", function(text) answers[#answers + 1] = text end)
        assert(#answers == 1 and answers[1] == "")
        assert(ui.AccessToken() == "")
        assert(ui.SelectedLoginServer() == 0)
        assert(ui.Endpoint():find("^https://localhost:"))
        ui.OpenServers('{"items":[{"id":7,"name":"Bảy"}]}', 7, function(id) end)
        assert(ui.instance ~= nil)
        ui.CloseServers()
        ui.SaveDataPatch("{}")
        assert(ui.ReadDataPatch() == "{}")
    )");
    EXPECT_FALSE(overlay());
}

}  // namespace
}  // namespace keln::shell
