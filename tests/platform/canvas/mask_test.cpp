/*
 * Checks that stencil and rectangle masks cut what lies under them in the tree, and that pointers
 * are cut in the same places. AddMask gives both kinds an invisible mask over a given area, Shows
 * compares the pixel with the raycast, and CheckNesting runs one sequence of changes over pairs of
 * mask kinds. The remaining tests cover what is peculiar to one kind: stencil materials and their
 * bits, the limit on nesting, and the skipping of graphics outside a rectangle.
 */
#include "platform/canvas/mask.h"

#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/drawing.h"
#include "tests/platform/canvas/canvas_fixture.h"

namespace platform::canvas_test {
namespace {

using support::RunFrames;

class MaskTest : public CanvasFixture {
protected:
    template <class Kind>
    Ref<Kind> AddMask(Ref<Component> parent, Rect area) {
        const Ref<Kind> mask = Attach<Kind>(Add(parent, area));
        // A stencil mask needs its graphic enabled in order to mask, so only its picture is
        // hidden. A rectangle mask works without the graphic, which can be disabled outright.
        if constexpr (std::is_same_v<Kind, Mask>) {
            mask->setShowMaskGraphic(false);
        } else {
            mask->template GetComponent<Graphic>()->setEnabled(false);
        }
        return mask;
    }

    /// Pointers must hit it just where it is seen.
    bool Shows(Ref<Graphic> graphic, float x, float y) {
        // Judged by colour alone, so nothing else of the same colour may lie at the point.
        const bool seen = ColorAt(x, y) == graphic->color();
        EXPECT_EQ(graphic->Raycast({x, y}, nullptr), seen) << "at " << x << ", " << y;
        return seen;
    }

    template <class Outer, class Inner>
    void CheckNesting() {
        // Areas are relative to the parent: outer covers 100 to 200 on both axes, inner 150 to
        // 250, and content 0 to 400, so content itself lies under all the sampled points.
        const Ref<Outer> outer = AddMask<Outer>(canvas, {100, 100, 100, 100});
        const Ref<Inner> inner = AddMask<Inner>(outer, {50, 50, 100, 100});
        const Ref<Swatch> content = Add(inner, {-150, -150, 400, 400}, kRed);
        const Ref<Swatch> after = Add(outer, {0, 0, 300, 20}, kGreen);
        // In the outer only, in both, in the inner only, in neither.
        const auto seen = [&] {
            return std::array{Shows(content, 130, 130), Shows(content, 170, 170), Shows(content, 230, 230),
                              Shows(content, 330, 330)};
        };
        EXPECT_EQ(seen(), (std::array{false, true, false, false}));
        // Drawn after inner but not its child, so only outer may cut it: 110 is visible though it
        // lies outside inner, and 210 is not.
        EXPECT_TRUE(Shows(after, 110, 110));
        EXPECT_FALSE(Shows(after, 210, 110));

        outer->setEnabled(false);
        EXPECT_EQ(seen(), (std::array{false, true, true, false}));
        outer->setEnabled(true);
        DestroyImmediate(inner);
        // Only the mask component was destroyed. Its swatch remains and would now be drawn as an
        // ordinary graphic.
        content->transform()->parent()->template GetComponent<Graphic>()->setEnabled(false);
        EXPECT_EQ(seen(), (std::array{true, true, false, false}));

        content->setMaskable(false);
        EXPECT_TRUE(Shows(content, 330, 330));
        content->setMaskable(true);
        EXPECT_FALSE(Shows(content, 330, 330));
        const Ref<Canvas> popup = Attach<Canvas>(content);
        // A canvas with its own sorting takes its content out of the masks above it, until it is
        // destroyed.
        popup->setOverrideSorting(true);
        EXPECT_TRUE(Shows(content, 330, 330));
        DestroyImmediate(popup);
        EXPECT_FALSE(Shows(content, 330, 330));
        content->transform()->SetParent(canvas->transform());
        EXPECT_TRUE(Shows(content, 330, 330));
    }
};

TEST_F(MaskTest, StencilWithinStencil) { CheckNesting<Mask, Mask>(); }
TEST_F(MaskTest, RectangleWithinRectangle) { CheckNesting<RectMask, RectMask>(); }
TEST_F(MaskTest, StencilWithinRectangle) { CheckNesting<RectMask, Mask>(); }

TEST_F(MaskTest, StencilMaskNeedsItsGraphicAndMayShowIt) {
    const Ref<Mask> mask = AddMask<Mask>(canvas, {0, 0, 100, 100});
    const Ref<Swatch> content = Add(mask, {50, 0, 100, 100}, kRed);
    EXPECT_EQ(ColorAt(10, 10), Color::kClear);
    mask->setShowMaskGraphic(true);
    EXPECT_EQ(ColorAt(10, 10), Color::kWhite);

    for (const bool enabled : {false, true}) {
        mask->GetComponent<Graphic>()->setEnabled(enabled);
        // With its graphic disabled the mask cuts nothing, and the content's part from 100 to 150
        // appears.
        EXPECT_EQ(Shows(content, 120, 10), !enabled);
    }
}

TEST_F(MaskTest, StencilMaterialsAreSharedFollowTheirBaseAndEndWithTheLastUser) {
    const Ref<Material> base = Create<Material>(BuiltInShaders::UiMaterial());
    // Counted after base is made and before the masks, so whatever is added later must be gone at
    // the end.
    const size_t materialsBefore = AllObjects<Material>().size();
    const Ref<Mask> mask = AddMask<Mask>(canvas, {0, 0, 100, 100});
    const Ref<Swatch> first = Add(mask), second = Add(mask);
    first->setMaterial(base);
    second->setMaterial(base);
    RunFrames(1);
    const Ref<Material> variant = first->canvasRenderer()->material;
    EXPECT_EQ(second->canvasRenderer()->material, variant);
    // The two swatches share a material and go into one call. The other two calls belong to the
    // mask.
    EXPECT_EQ(Drawing::lastFrame().drawCalls, 3);

    base->setColor(kBlue);
    // The variant must outlive its first user, as second still draws with it.
    DestroyImmediate(first);
    second->SetMaterialDirty();
    RunFrames(1);
    EXPECT_EQ(variant->color(), kBlue);
    // The stencil test belongs to the variant alone. The base may be in use elsewhere and must
    // keep drawing without one.
    EXPECT_EQ(variant->StateOf(0).stencil.test, Comparison::Equal);
    EXPECT_EQ(base->StateOf(0).stencil.test, Comparison::Always);

    mask->sceneObject()->SetActive(false);
    EXPECT_EQ(AllObjects<Material>().size(), materialsBefore);
}

// Keeps the usual stencil reference but turns the comparison round, so it draws where the masks
// around it do not all overlap.
class Hole : public Swatch {
    Ref<Material> ApplyMasks(Ref<Material> material) override {
        return ApplyStencilTest(material, Comparison::NotEqual);
    }
};

TEST_F(MaskTest, InvertedTestDrawsOutsideTheMasks) {
    const Ref<Mask> inner = AddMask<Mask>(AddMask<Mask>(canvas, {0, 0, 100, 100}), {0, 0, 50, 50});
    const Ref<Hole> hole = Add<Hole>(inner, {0, 0, 200, 200});
    EXPECT_EQ(ColorAt(10, 10), Color::kClear);
    // Two masks set the bits 1 and 2. At 70 only the outer one is present, and 1 differs from 3,
    // so the hole is drawn; at 10 the stencil holds 3 and it is not.
    EXPECT_EQ(ColorAt(70, 10), Color::kWhite);
    EXPECT_EQ(hole->canvasRenderer()->material->StateOf(0).stencil.reference, 3);
}

TEST_F(MaskTest, NinthMaskWarnsAndCutsNothing) {
    Ref<Component> parent = canvas;
    // The widths fall from 100 to 20. The eighth mask is 30 wide and the last that cuts, as an
    // eight-bit stencil has no bit for a ninth: 25 is visible, 35 is not.
    for (float level = 0; level < 9; ++level) parent = AddMask<Mask>(parent, {0, 0, 100 - 10 * level, 100});
    Add(parent, {0, 0, 200, 100}, kRed);
    EXPECT_EQ(ColorAt(25, 10), kRed);
    EXPECT_EQ(ColorAt(35, 10), Color::kClear);
    EXPECT_EQ(log.messages(LogType::Warning).size(), 1u);
}

TEST_F(MaskTest, WhatIsScrolledOutOfARectangleIsNotDrawn) {
    const Ref<CanvasRenderer> list = Add<CanvasRenderer>(AddMask<RectMask>(canvas, {0, 0, 100, 100}));
    for (float row = 0; row < 50; ++row) Add(list, {0, 40 * row, 100, 40}, row == 10 ? kRed : kGreen);
    list->transform()->setLocalPosition({0, -390, 0});
    EXPECT_EQ(ColorAt(10, 20), kRed);
    // Row n now starts at 40 * n - 390, so rows 9 to 12 touch the range from 0 to 100. Each of
    // these four makes two triangles.
    EXPECT_EQ(Drawing::lastFrame().triangles, 4 * 2);
}

}  // namespace
}  // namespace platform::canvas_test
