/*
 * Builds a fixed login screen whose geometry and colours are public constants, so that tests can
 * work out which pixel should show what. The constructor makes the canvas and adds the parts from
 * back to front: ground, title, list, field and button. The helpers nest a stretched label inside
 * an image, and `list`, `field` and `button` keep the parts that a test can drive. Areas count
 * from the lower left corner of their parent.
 */
#pragma once

#include "platform/canvas/mask.h"
#include "platform/controls/button.h"
#include "platform/controls/input_field.h"
#include "platform/controls/scroll_view.h"
#include "platform/text/text.h"
#include "tests/support/interactive_canvas.h"

namespace platform::desktop_test {

/// A title, a masked list of servers, a field and a sliced button, on a screen of 480 by 360. Areas are in screen
/// pixels.
struct LoginPanel {
    static constexpr int32_t kWidth = 480;
    static constexpr int32_t kHeight = 360;
    static constexpr Rect kTitle{20, 296, 440, 48};
    static constexpr Rect kList{40, 110, 400, 170};
    static constexpr Rect kField{40, 30, 220, 48};
    static constexpr Rect kButton{280, 30, 160, 48};
    static constexpr float kRowHeight = 50;

    static constexpr Color kGround{0.08f, 0.12f, 0.2f};
    static constexpr Color kGold{1, 0.8f, 0.4f};
    static constexpr Color kButtonFace{0.6f, 0.2f, 0.2f};
    static constexpr Color kRowColors[] = {{0.2f, 0.4f, 0.6f}, {0.2f, 0.5f, 0.4f}};

    LoginPanel() {
        const Ref<RectTransform> root = support::InteractiveCanvas();
        AddImage("Ground", root, {0, 0, kWidth, kHeight}, kGround);
        // The title's image has the colour of the ground, so within kTitle only the glyphs differ
        // from it. Measuring the text by its pixels depends on that.
        AddLabel(AddImage("Title", root, kTitle, kGround), "Đăng nhập – Chọn máy chủ", 30, kGold);
        AddList(root);

        const Ref<Image> box = AddImage("Field", root, kField, Color::kWhite);
        field = box->sceneObject()->AddComponent<InputField>();
        // With no transition the field does not tint its box as its state changes, so the box
        // stays white.
        field->setTransition(Transition::None);
        field->setLabel(AddLabel(box, "", 22, Color::kBlack));

        const Ref<Image> face = AddImage("Button", root, kButton, Color::kWhite);
        face->setSprite(RoundedSprite(kButtonFace, kGold));
        face->setType(ImageType::Sliced);
        AddLabel(face, "Vào game", 20, Color::kWhite);
        button = face->sceneObject()->AddComponent<Button>();
    }

    Ref<ScrollView> list;
    Ref<InputField> field;
    Ref<Button> button;

private:
    /// 32 pixels square, with corners of radius 12 and a rim 4 wide.
    static Ref<Sprite> RoundedSprite(Color face, Color rim) {
        Bitmap picture(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Vector2 point(x + 0.5f, y + 0.5f);
                // This is how far the pixel lies inside the rounded edge: 12 less its distance to
                // the inner square from 12 to 20. Halfway up the left side, column 0 gives 12 -
                // 11.5 = 0.5, while the corner pixel (0, 0) gives about -4.3.
                const float depth = 12 - Distance(point, {Clamp(point.x, 12.f, 20.f), Clamp(point.y, 12.f, 20.f)});
                // Column 3 has a depth of 3.5 and is still all rim; column 4 has 4.5 and is all
                // face, which makes the rim 4 wide. The alpha falls from 1 to 0 between the depths
                // 0.5 and -0.5, which smooths the curve.
                picture.at(x, y) = Color32(Lerp(rim, face, depth - 3.5f).WithAlpha(Clamp01(depth + 0.5f)));
            }
        }
        // The border of 13 is one more than the radius, so the whole curve lies in the corner
        // slices, which keep their size, and only straight rim and plain face are stretched.
        return Create<Sprite>(Create<PixelTexture>(picture),
                              SpriteLayout{.textureRect = {0, 0, 32, 32}, .border = {13, 13, 13, 13}});
    }

    static Ref<Image> AddImage(std::string name, Ref<Transform> parent, Rect area, Color color) {
        const Ref<Image> image = support::PlainImage(std::move(name), parent, area)->GetComponent<Image>();
        image->setColor(color);
        return image;
    }

    static Ref<Text> AddLabel(Ref<Component> parent, std::string text, int32_t size, Color color) {
        const Ref<RectTransform> rect = RectTransform::Create("Label", parent->transform());
        rect->StretchToParent();
        const Ref<Text> label = rect->sceneObject()->AddComponent<Text>();
        label->setFont(Font::BuiltIn());
        label->setFontSize(size);
        label->setAlignment(TextAnchor::MiddleCenter);
        label->setColor(color);
        label->setText(std::move(text));
        return label;
    }

    void AddList(Ref<RectTransform> root) {
        constexpr int kRows = 8;
        const Ref<Image> window = AddImage("List", root, kList, Color::kWhite);
        window->setSprite(RoundedSprite(Color::kWhite, Color::kWhite));
        window->setType(ImageType::Sliced);
        // The window's rounded image then gives the mask its shape without being seen itself.
        window->sceneObject()->AddComponent<Mask>()->setShowMaskGraphic(false);

        const Ref<RectTransform> rows = RectTransform::Create("Rows", window->transform());
        rows->PlaceFromEdge(RectEdge::Left, 0, kList.width);
        // Eight rows of 50 make 400, more than the window's 170, so there is something to scroll.
        // Fixed to the top edge, the list opens at its first row.
        rows->PlaceFromEdge(RectEdge::Top, 0, kRows * kRowHeight);
        for (int row = 0; row < kRows; ++row) {
            // Rows are numbered from the top but placed from the bottom: row 0 starts at 350 and
            // row 7 at 0.
            const Rect area(0, (kRows - 1 - row) * kRowHeight, kList.width, kRowHeight);
            AddLabel(AddImage("Row", rows, area, kRowColors[row % 2]), "Máy chủ " + std::to_string(row + 1), 22,
                     Color::kWhite);
        }
        list = window->sceneObject()->AddComponent<ScrollView>();
        list->content = rows;
        list->horizontal = false;
        list->scrollSensitivity = kRowHeight;
    }
};

}  // namespace platform::desktop_test
