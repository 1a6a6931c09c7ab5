/*
 * Renders the login panel and checks its masking, slicing and text by pixels. The expected places
 * follow from the constants of LoginPanel, with rows counted from the bottom of the screen. A
 * change to the panel shows only after another Frame(), so each test alters it, draws again and
 * compares.
 */
#include "platform/desktop/desktop.h"
#include "tests/platform/desktop/login_panel.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace platform::desktop_test {
namespace {

class Panel : public testing::Test {
protected:
    // The panel is a member and builds its scene before the body of a fixture constructor could
    // run, so the platform has to be started earlier, here.
    static void SetUpTestSuite() { support::StartDrivenPlatform(); }

    Bitmap Frame() {
        support::RunFrames(1);
        return desktop.Screenshot();
    }

    Desktop desktop{{.width = LoginPanel::kWidth, .height = LoginPanel::kHeight, .offscreen = true}};
    LoginPanel panel;
};

/// The smallest rectangle around the pixels of `area` that are not the ground's.
Rect InkIn(const Bitmap& picture, Rect area) {
    // The bounds start crossed, so the first differing pixel sets both. The upper one is
    // exclusive: a lone pixel at (5, 7) gives 5 to 6 by 7 to 8. With no such pixel they stay
    // crossed and the size is negative.
    Vector2 min = area.max(), max = area.min();
    for (float y = area.y; y < area.yMax(); ++y) {
        for (float x = area.x; x < area.xMax(); ++x) {
            if (testing::Value(picture.at(x, y), LooksLike(LoginPanel::kGround))) continue;
            min = {std::min(min.x, x), std::min(min.y, y)};
            max = {std::max(max.x, x + 1), std::max(max.y, y + 1)};
        }
    }
    return Rect::FromMinMax(min, max);
}

TEST_F(Panel, FirstFrameShowsTheMaskedListAndTheSlicedButton) {
    const Bitmap frame = Frame();
    OfferToLookAt(frame);
    // The list's top is at 280, so the rows of 50 start at 230, 180, 130 and 80; the fourth is cut
    // off at 110 and has the second colour. On the button, column 283 is column 3 of the sprite,
    // the last of the rim.
    const std::tuple<const char*, int, int, Color> points[] = {
        {"first row", 60, 260, LoginPanel::kRowColors[0]},
        {"second row", 60, 210, LoginPanel::kRowColors[1]},
        {"last line inside the mask", 60, 110, LoginPanel::kRowColors[1]},
        {"first line below the mask", 60, 109, LoginPanel::kGround},
        {"the mask's round corner", 41, 278, LoginPanel::kGround},
        {"the button's round corner", 281, 31, LoginPanel::kGround},
        {"its left rim, not stretched", 283, 54, LoginPanel::kGold},
        {"just inside that", 285, 54, LoginPanel::kButtonFace},
        {"its upper rim", 360, 74, LoginPanel::kGold},
        {"just inside that", 360, 72, LoginPanel::kButtonFace}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(frame.at(x, y), LooksLike(color)) << what;

    // Moving the content up by one row puts the second row where the first was, and the first must
    // vanish above the mask's edge at 280.
    panel.list->content->setAnchoredPosition(panel.list->content->anchoredPosition() + Vector2(0, 50));
    const Bitmap scrolled = Frame();
    EXPECT_THAT(scrolled.at(60, 279), LooksLike(LoginPanel::kRowColors[1]));
    EXPECT_THAT(scrolled.at(60, 280), LooksLike(LoginPanel::kGround));
}

TEST_F(Panel, TitleIsCentredWithItsMarksAboveAndBelow) {
    const Bitmap marked = Frame();
    const Rect ink = InkIn(marked, LoginPanel::kTitle);
    EXPECT_NEAR(ink.center().x, LoginPanel::kTitle.center().x, 3);
    // The stem of the "Đ".
    EXPECT_THAT(marked.at(ink.x + 4, ink.center().y + 8), LooksLike(LoginPanel::kGold));

    // The text sits on a child of the title's image, so it is looked for among the children.
    const Ref<Text> title = SceneObject::Find("Title")->GetComponentInChildren<Text>();
    title->setText("a");
    const Rect plain = InkIn(Frame(), LoginPanel::kTitle);
    title->setText("ậ");
    const Rect withMarks = InkIn(Frame(), LoginPanel::kTitle);
    // The same letter is measured with and without marks, so the differences come from the dot
    // below and the circumflex above, and a glyph cut off at either side would fail.
    EXPECT_LT(withMarks.y, plain.y - 2);
    EXPECT_GT(withMarks.yMax(), plain.yMax() + 4);
}

}  // namespace
}  // namespace platform::desktop_test
