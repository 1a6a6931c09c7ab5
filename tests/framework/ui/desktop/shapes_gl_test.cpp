/*
 * Draws shape images and polygon images through the real driver offscreen and samples the
 * screenshot to see which parts of the sprite each one leaves visible. The fixture sets up the
 * platform, a canvas and a plain ground, then gives each placed shape the same two-coloured
 * sprite. A sample therefore shows both whether the shape covers that point and which half of the
 * picture lies there. Shapes have to be configured before Frame() runs the frame and takes the
 * picture.
 */
#include <gmock/gmock.h>

#include "framework/ui/images/plain_image.h"
#include "framework/ui/register_types.h"
#include "framework/ui/shapes/poly_image.h"
#include "framework/ui/shapes/shape_image.h"
#include "platform/canvas/canvas.h"
#include "platform/desktop/desktop.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using platform::desktop_test::LooksLike;

constexpr Color kGround{0.1f, 0.1f, 0.15f}, kLeft{0.9f, 0.3f, 0.2f}, kRight{0.2f, 0.5f, 0.9f};

// A type apart from the shapes, because Place() compares against it to decide whether a graphic
// gets the sprite.
class Ground final : public PImage_Dll {};
class Shape final : public ShapeImage_Dll {};
class Poly final : public PPolyImage_Dll {};

/// 32 by 32: its left half one colour, its right half another.
Ref<Sprite> HalvedSprite() {
    Bitmap picture(32, 32);
    for (int y = 0; y < 32; ++y) {
        // Columns 0 to 15 are left and 16 to 31 right, so on an unskewed shape 80 wide the colour
        // changes 40 units in.
        for (int x = 0; x < 32; ++x) picture.at(x, y) = Color32(x < 16 ? kLeft : kRight);
    }
    return Create<Sprite>(Create<PixelTexture>(picture), SpriteLayout{.textureRect = {0, 0, 32, 32}});
}

/// Each shape on a screen of 400 by 200, drawn by the real driver offscreen.
class ShapesOnDevice : public testing::Test, protected CleanScreen {
protected:
    // The members' initialisers run before this body, so the screen and the sprite already exist
    // here. The root has to be created before the first Place(), which parents to it.
    ShapesOnDevice() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("shapes");
        root = RectTransform::Create("Canvas");
        root->sceneObject()->AddComponent<Canvas>();
        const Ref<Ground> ground = Place<Ground>("ground", {0, 0, 400, 200});
        ground->setColor(kGround);
        // Place() gives the ground no sprite, so it asks for its mesh to be built regardless; the
        // samples that expect kGround depend on it being drawn.
        ground->forceRebuild = true;
    }

    // Anchors a new child of the root by its left and bottom edges, so `area` counts from the
    // screen's lower-left corner, as the sampled points do.
    template <class T>
    Ref<T> Place(std::string name, Rect area) {
        const Ref<RectTransform> rect = RectTransform::Create(std::move(name), root);
        rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
        rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
        const Ref<T> graphic = rect->sceneObject()->AddComponent<T>();
        if constexpr (!std::is_same_v<T, Ground>) graphic->setSprite(sprite);
        return graphic;
    }

    Bitmap Frame() {
        support::RunFrames(1);
        return desktop.Screenshot();
    }

    // Declared ahead of the scene references and the sprite, so it is constructed before them and
    // destroyed after them.
    Desktop desktop{{.width = 400, .height = 200, .offscreen = true}};
    Ref<RectTransform> root;
    Ref<Sprite> sprite = HalvedSprite();
};

TEST_F(ShapesOnDevice, ShapesAndPolygonsCutTheirPictureOutOfTheSprite) {
    // Top row, shape images 80 by 80: a frame 10 thick, a hexagon half filled clockwise from the right, a ring, a
    // rounded rectangle. Bottom row, polygon images: a frame, a polygon of 40 corners, a skewed rectangle.
    const Ref<Shape> frame = Place<Shape>("frame", {10, 110, 80, 80});
    // The frame spans x = 10 to 90, so its bands cover 10 to 20 and 80 to 90; the samples at 14
    // and 86 fall inside them.
    frame->setFillCenter(false);
    const Ref<Shape> hexagon = Place<Shape>("hexagon", {110, 110, 80, 80});
    hexagon->setShape(ImageShape::Round);
    hexagon->setNumEdge(6);
    // Going clockwise from the right covers the lower half first, so half an amount stops at the
    // centre line y = 150: y = 140 is filled and y = 170 is empty.
    hexagon->setFillAmount(0.5f);
    const Ref<Shape> ring = Place<Shape>("ring", {210, 110, 80, 80});
    ring->setShape(ImageShape::Round);
    ring->setFillCenter(false);
    ring->setThickness(12);
    const Ref<Shape> rounded = Place<Shape>("rounded", {310, 110, 80, 80});
    rounded->setShape(ImageShape::RoundRect);
    rounded->setEllipse({25, 25});
    const Ref<Poly> pinwheel = Place<Poly>("pinwheel", {10, 10, 80, 80});
    pinwheel->setFillCenter(false);
    // The bottom strip runs from y = 10 to 25, so the sample at y = 15 hits it while the one at
    // the centre, (50, 50), sees the ground.
    pinwheel->setThickness(15);
    const Ref<Poly> disc = Place<Poly>("disc", {110, 10, 80, 80});
    disc->setShape(ImageShape::Round);
    // With 40 corners the outline is close to a circle of radius 40 about (150, 50). The point
    // (114, 14) is 36 away on both axes, about 51 in all, and so lies outside.
    disc->setNumEdge(40);
    const Ref<Poly> leaning = Place<Poly>("leaning", {230, 20, 60, 60});
    // The unskewed rectangle spans x = 230 to 290. Near the top the lean to the right leaves x =
    // 240 uncovered, yet the colours still change at the middle, x = 260.
    leaning->setSkew({0, 0.4f});

    const Bitmap picture = Frame();
    platform::desktop_test::OfferToLookAt(picture);
    const std::tuple<const char*, int, int, Color> points[] = {
        {"the frame's left band", 14, 150, kLeft},
        {"its right band", 86, 150, kRight},
        {"its hollow", 50, 150, kGround},
        {"the hexagon's lower half, left", 130, 140, kLeft},
        {"its lower half, right", 170, 140, kRight},
        {"its empty upper half", 150, 170, kGround},
        {"the ring's rim", 214, 150, kLeft},
        {"its hole", 250, 150, kGround},
        {"the rounded rectangle's right half", 370, 150, kRight},
        {"its cut corner", 312, 112, kGround},
        {"the pinwheel's bottom strip", 20, 15, kLeft},
        {"its hollow", 50, 50, kGround},
        {"the disc's left", 120, 50, kLeft},
        {"its right", 180, 50, kRight},
        {"outside its rim", 114, 14, kGround},
        // The picture stays put while the shape leans over it.
        {"the leaning rectangle's top, left of the middle", 255, 75, kLeft},
        {"its top, right of the middle", 280, 75, kRight},
        {"left of its bottom edge's start", 240, 75, kGround}};
    for (const auto& [what, x, y, color] : points) EXPECT_THAT(picture.at(x, y), LooksLike(color)) << what;
}

}  // namespace
}  // namespace keln
