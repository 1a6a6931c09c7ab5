/*
 * Opens the account overlay on a list of servers, clicks through to the login form and draws a
 * real frame at each stage. Each picture is kept, the captions are checked for fit and the centres
 * of chosen parts for having been drawn.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "tests/shell/account/account_overlay_fixture.h"
#include "tests/shell/drawing/screen_pictures.h"

namespace keln::shell {
namespace {

using platform::Bitmap;
using platform::Ref;
using platform::Text;

/// The two screens at a desktop's and at a phone's size, drawn by the real driver with no display.
class AccountScreens : public AccountOverlayTest, public testing::WithParamInterface<ScreenSize> {
protected:
    Bitmap Frame() { return shell::Frame(desktop); }
    void Keep(const Bitmap& picture, const std::string& name) const { shell::Keep(picture, name, GetParam()); }

    platform::Desktop desktop{{.width = GetParam().width, .height = GetParam().height, .offscreen = true}};
};

TEST_P(AccountScreens, TheServerListAndTheFormShowWhole) {
    // The accented names make the caption check cover marks above and below the letters, and the
    // statuses take three different values.
    OpenOnList(R"({"items":[{"id":1,"name":"1服","status":1},{"id":2,"name":"Rồng Lửa","status":1},)"
               R"({"id":3,"name":"Nuôi Thú","status":2},{"id":4,"name":"Bảo Kiếm","status":3}]})");
    Frame();
    Click("ServerForm/ServerGroup");
    const Bitmap servers = Frame();
    Keep(servers, "servers");
    ExpectEveryCaptionFits(*overlay()->sceneObject());
    for (const char* part : {"ServerForm/ServerGroup", "ServerForm/ServerViewport/ServerRows/Server_2", "Menu"})
        EXPECT_TRUE(Drawn(servers, CentreOf(part))) << part;

    // The form appears only after a server is chosen, so this click has to precede the second
    // frame.
    Click("ServerForm/ServerViewport/ServerRows/Server_2");
    const Bitmap login = Frame();
    Keep(login, "login");
    ExpectEveryCaptionFits(*overlay()->sceneObject());
    for (const char* part : {"Form/Username", "Form/Submit", "Form/Cancel", "Form/RememberPassword/Box"})
        EXPECT_TRUE(Drawn(login, CentreOf(part))) << part;
    // Corners 0 and 2 are opposite ends of the form, so these four bounds hold all of it on the
    // screen.
    const auto corners = Part("Form")->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0);
    EXPECT_GE(corners[0].y, 0);
    EXPECT_LE(corners[2].x, GetParam().width);
    EXPECT_LE(corners[2].y, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AccountScreens, testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}), NameOf);

}  // namespace
}  // namespace keln::shell
