#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/desktop/desktop.h"
#include "tests/shell/account/account_overlay_fixture.h"
#include "tests/shell/drawing/screen_pictures.h"

namespace keln::shell {
namespace {

using platform::Bitmap;
using platform::Ref;
using platform::Text;

using drawing_test::ScreenSize;

/// The two screens at a desktop's and at a phone's size, drawn by the real driver with no display.
class AccountScreens : public AccountOverlayTest, public testing::WithParamInterface<ScreenSize> {
protected:
    Bitmap Frame() { return drawing_test::SettledFrame(desktop); }
    void Keep(const Bitmap& picture, const std::string& name) const {
        drawing_test::KeepPicture(picture, name, GetParam());
    }

    /// Every caption fits its label, so none is cut or wrapped.
    static void ExpectEveryCaptionFits() {
        for (const Ref<Text> text : overlay()->sceneObject()->GetComponentsInChildren<Text>()) {
            if (text->text().empty() || !text->sceneObject()->activeInHierarchy()) continue;
            const auto size = text->rectTransform()->rect().size();
            EXPECT_LE(text->preferredWidth(), size.x + 0.5f) << text->text();
            EXPECT_LE(text->preferredHeight(), size.y + 0.5f) << text->text();
        }
    }

    /// Some pixel in the middle of a control differs from the screen's ground.
    static bool Drawn(const Bitmap& picture, platform::Vector2 at) {
        const platform::Color32 ground = picture.at(2, 2);
        const platform::Color32 seen = picture.at(static_cast<int>(at.x), static_cast<int>(at.y));
        return std::abs(seen.r - ground.r) + std::abs(seen.g - ground.g) + std::abs(seen.b - ground.b) > 12;
    }

    platform::Desktop desktop{{.width = GetParam().width, .height = GetParam().height, .offscreen = true}};
};

TEST_P(AccountScreens, TheServerListAndTheFormShowWhole) {
    OpenOnList(R"({"items":[{"id":1,"name":"1服","status":1},{"id":2,"name":"Rồng Lửa","status":1},)"
               R"({"id":3,"name":"Nuôi Thú","status":2},{"id":4,"name":"Bảo Kiếm","status":3}]})");
    Frame();
    Click("ServerForm/ServerGroup");
    const Bitmap servers = Frame();
    Keep(servers, "servers");
    ExpectEveryCaptionFits();
    for (const char* part : {"ServerForm/ServerGroup", "ServerForm/ServerViewport/ServerRows/Server_2", "Menu"})
        EXPECT_TRUE(Drawn(servers, CentreOf(part))) << part;

    Click("ServerForm/ServerViewport/ServerRows/Server_2");
    const Bitmap login = Frame();
    Keep(login, "login");
    ExpectEveryCaptionFits();
    for (const char* part : {"Form/Username", "Form/Submit", "Form/Cancel", "Form/RememberPassword/Box"})
        EXPECT_TRUE(Drawn(login, CentreOf(part))) << part;
    const auto corners = Part("Form")->GetWorldCorners();
    EXPECT_GE(corners[0].x, 0);
    EXPECT_GE(corners[0].y, 0);
    EXPECT_LE(corners[2].x, GetParam().width);
    EXPECT_LE(corners[2].y, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AccountScreens, testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}  // namespace
}  // namespace keln::shell
