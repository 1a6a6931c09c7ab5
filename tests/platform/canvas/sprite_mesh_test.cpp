/*
 * Compares the quads that SpriteMesh::Build makes for an image with simple models of the picture
 * expected. Placed makes the sprite, Built the mesh, and PixelsAt looks up which sprite pixel the
 * triangles show at a point. ExpectShows runs over a grid and demands that the model's pixel be
 * shown exactly once, which finds gaps, overlaps and wrong texture coordinates together. Where a
 * grid would be too coarse or the mesh too large, the tests compare vertex counts and total area
 * instead.
 */
#include "platform/canvas/sprite_mesh.h"

#include "tests/platform/canvas/canvas_fixture.h"

namespace platform::canvas_test {
namespace {

/// A sprite of 30 by 30 pixels that has its texture to itself, in a rectangle whose corner is at (-7, 3).
SpritePlacement Placed(float width, float height, float border = 0) {
    // The border as a share of the 30 pixel texture: 10 pixels give 1/3, so the inner texture
    // coordinates run from 1/3 to 2/3.
    const float inner = border / 30;
    const Rect rect(-7, 3, width, height);
    return {.rect = rect,
            .transformRect = rect,
            .pivot = {0.5f, 0.5f},
            .color = {1, 2, 3, 4},
            .size = {30, 30},
            .padding = {},
            .border = Vector4::kOne * border,
            .outerUv = {0, 0, 1, 1},
            .innerUv = {inner, inner, 1 - inner, 1 - inner},
            .owner = {}};
}

VertexStream Built(const SpritePlacement& sprite, const SpriteStyle& style) {
    VertexStream stream;
    // A leftover vertex that Build must discard. If it were kept, counts and indices would be off
    // by one.
    stream.AddVertex({});
    SpriteMesh::Build(stream, sprite, style);
    return stream;
}

/// The sprite pixel that each triangle over the point shows there. The point is from the rectangle's corner.
std::vector<Vector2> PixelsAt(const VertexStream& stream, Vector2 point) {
    // From the rectangle's corner to the space of the vertices.
    point += {-7, 3};
    std::vector<Vector2> found;
    for (int at = 0; at < stream.indexCount(); at += 3) {
        // Goes through the index list, since the two triangles of a quad share vertices.
        const auto corner = [&](int index) { return stream.vertices()[stream.indices()[at + index]]; };
        const Vertex a = corner(0), b = corner(1), c = corner(2);
        if (!Covers(a.position.xy(), b.position.xy(), c.position.xy(), point)) continue;
        const Vector3 toPoint = Vector3(point) - a.position, toB = b.position - a.position,
                      toC = c.position - a.position;
        // Twice the signed area of the triangle. The smaller cross products below, divided by it,
        // weigh the corners b and c, and the sign cancels out, so the winding does not matter.
        const float area = Cross(toB, toC).z;
        const Vector2 uv =
            a.uv + (b.uv - a.uv) * (Cross(toPoint, toC).z / area) + (c.uv - a.uv) * (Cross(toB, toPoint).z / area);
        // Texture coordinates from 0 to 1 become pixels. A point under two triangles adds two
        // entries, which is how overlaps are noticed.
        found.push_back(uv * 30);
    }
    return found;
}

/// Every point of a grid must be covered once and show the model's pixel, or where that has none, not at all.
void ExpectShows(const SpritePlacement& sprite, const SpriteStyle& style,
                 const std::function<std::optional<Vector2>(Vector2)>& model) {
    const VertexStream stream = Built(sprite, style);
    // Starts outside the rectangle and ends beyond it, so that quads sticking out are noticed. The
    // odd starts and steps make it unlikely that a point lies on an edge shared by two triangles,
    // where it could count twice.
    for (float x = -1.637f; x < sprite.rect.width + 2; x += 3.1f) {
        for (float y = -1.413f; y < sprite.rect.height + 2; y += 2.7f) {
            const bool inside = Rect({}, sprite.rect.size()).Contains({x, y});
            const std::optional<Vector2> expected = inside ? model({x, y}) : std::nullopt;
            const std::vector<Vector2> shown = PixelsAt(stream, {x, y});
            // Stops at the first bad point, as one wrong quad would otherwise report many.
            ASSERT_EQ(shown.size(), expected ? 1u : 0u) << "at " << x << ", " << y;
            if (!expected) continue;
            ASSERT_LT(Distance(shown[0], *expected), 0.01f) << "at " << x << ", " << y;
        }
    }
}

/// Along one axis of a sprite with borders of 10.
float Bordered(float at, float length, bool tiled) {
    if (at < 10) return at;
    // The far border keeps its distance from the end: at 70 of 75 it shows pixel 30 - 5 = 25.
    if (at > length - 10) return 30 - (length - at);
    // Between the borders lie 10 sprite pixels, repeated or stretched. At 32 of 75, tiling gives
    // 10 + 22 mod 10 = 12 and stretching 10 + 22 / 55 * 10 = 14.
    return 10 + (tiled ? std::fmod(at - 10, 10.0f) : (at - 10) / (length - 20) * 10);
}

TEST(SpriteMesh, SimpleQuadHeedsPaddingAndAspect) {
    SpritePlacement sprite = Placed(200, 100);
    const VertexStream stream = Built(sprite, {.preserveAspect = true});
    const Color32 color = sprite.color;
    // The square sprite becomes 100 by 100 in a rectangle 200 wide. The pivot of 0.5 splits the
    // spare 100, so it starts at -7 + 50 = 43.
    EXPECT_THAT(std::vector(stream.vertices().begin(), stream.vertices().end()),
                testing::ElementsAre(Vertex{{43, 3, 0}, color, {0, 0}}, Vertex{{43, 103, 0}, color, {0, 1}},
                                     Vertex{{143, 103, 0}, color, {1, 1}}, Vertex{{143, 3, 0}, color, {1, 0}}));
    EXPECT_TRUE(std::ranges::equal(stream.indices(), std::array{0u, 1u, 2u, 2u, 3u, 0u}));

    sprite = Placed(202, 100);
    sprite.size = {101, 50.5f};
    sprite.padding = {1, 2, 3, 4};
    // Padding is left, bottom, right, top, scaled from the sprite's size to the rectangle's.
    // Across, -7 + 202 * 1 / 101 = -5 and -7 + 202 * 98 / 101 = 189. Upwards the height of 50.5
    // counts as 50: 3 + 100 * 2 / 50 = 7 and 3 + 100 * 46 / 50 = 95.
    EXPECT_EQ(SpriteMesh::DrawingDimensions(sprite, false), Vector4(-5, 7, 189, 95));
    sprite.size = {};
    // A sprite without a size collapses to the rectangle's corner instead of giving NaN.
    EXPECT_EQ(SpriteMesh::DrawingDimensions(sprite, true), Vector4(-7, 3, -7, 3));
}

TEST(SpriteMesh, BordersFollowThePixelAdjustmentAndShrinkToMeet) {
    // Upwards the rectangle grew from 50 to 100, so 10 and 20 double to 20 and 40. Across nothing
    // was scaled, but 10 + 30 exceeds the width of 20, so both borders are halved to 5 and 15.
    EXPECT_EQ(SpriteMesh::AdjustedBorders({10, 10, 30, 20}, {0, 0, 20, 100}, {0, 0, 20, 50}), Vector4(5, 20, 15, 40));
    // With no width at all the borders vanish, and 0 / 0 must not turn up in the result.
    EXPECT_EQ(SpriteMesh::AdjustedBorders({10, 0, 30, 0}, {}, {}), Vector4());
}

TEST(SpriteMesh, SlicesAndTilesCoverTheRectangleOnceWithTheRightPixels) {
    for (const bool tiled : {false, true}) {
        for (const bool centre : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tiled " << tiled << ", centre " << centre);
            const SpriteStyle style{.type = tiled ? ImageType::Tiled : ImageType::Sliced, .fillCenter = centre};
            ExpectShows(Placed(75, 53, 10), style, [&](Vector2 at) -> std::optional<Vector2> {
                // The borders of 10 leave a middle of 75 - 20 = 55 by 53 - 20 = 33.
                if (!centre && Rect(10, 10, 55, 33).Contains(at)) return std::nullopt;
                return Vector2(Bordered(at.x, 75, tiled), Bordered(at.y, 53, tiled));
            });
        }
    }
    SpritePlacement plain = Placed(75, 53);
    // At 2 pixels per unit a tile of 30 pixels is 15 units wide, and each unit steps over 2
    // pixels.
    plain.pixelsPerUnit = 2;
    ExpectShows(plain, {.type = ImageType::Tiled},
                [](Vector2 at) { return Vector2(std::fmod(at.x, 15.0f), std::fmod(at.y, 15.0f)) * 2; });
    plain.textureRepeats = true;
    // On a repeating texture the coordinates simply run on past 1 and the texture does the
    // wrapping, so the model has no remainder: at 70 it expects pixel 140.
    ExpectShows(plain, {.type = ImageType::Tiled}, [](Vector2 at) { return at * 2; });
    // Without borders a sliced sprite is stretched over the whole rectangle, and the aspect
    // setting has no effect.
    ExpectShows(plain, {.type = ImageType::Sliced, .preserveAspect = true},
                [](Vector2 at) { return Vector2(at.x / 75, at.y / 53) * 30; });
}

TEST(SpriteMesh, TooManyTilesAreEnlargedAndStillCoverTheRectangle) {
    struct Case {
        float width, height, border;
        bool centre;
        int quads;
    };
    // The counts stay within 16250 quads, or 65000 vertices. A grid of 127 * 127 has 125 tiles and
    // two borders each way; without the centre, four sides of 4061 tiles and four corners remain.
    // A side of 1e12 would need more tiles than an int can count.
    const Case cases[] = {
        {2000, 2000, 10, true, 127 * 127},       {60020, 30, 10, true, 3 * 5416},  {30, 60020, 10, true, 5416 * 3},
        {6000, 3000, 0, true, 90 * 180},         {3e6f, 30, 0, true, 16250},       {1e12f, 1e12f, 10, true, 127 * 127},
        {50020, 50020, 10, false, 4 * 4061 + 4}, {1e6f, 20, 10, false, 2 * 2 + 4}, {20, 1e6f, 10, false, 16250}};
    for (const auto& [width, height, border, centre, quads] : cases) {
        SCOPED_TRACE(testing::Message() << width << " by " << height);
        // Made anew for each case, so that exactly one error is expected each time.
        const support::LogCapture log;
        SpritePlacement sprite = Placed(width, height, border);
        // The message names the object that owns the image.
        sprite.owner = SceneObject::Create("wall");
        const VertexStream stream = Built(sprite, {.type = ImageType::Tiled, .fillCenter = centre});
        EXPECT_EQ(stream.vertexCount(), 4 * quads);
        EXPECT_THAT(
            log.messages(LogType::Error),
            testing::ElementsAre(testing::StartsWith("Too many sprite tiles on Image \"wall\". The tile size")));

        // The grid check would take too long at these sizes, so the areas are added up instead. A
        // quad is four vertices in a row, with vertex 2 opposite vertex 0.
        double area = 0;
        for (int at = 0; at < stream.vertexCount(); at += 4) {
            const Vector3 diagonal = stream.vertices()[at + 2].position - stream.vertices()[at].position;
            area += double{diagonal.x} * diagonal.y;
        }
        // Without the centre, the part inside the borders of 10 stays empty. It is zero where the
        // borders meet, as at a height of 20.
        const double hole = centre ? 0 : (width - 20.0) * (height - 20.0);
        EXPECT_NEAR(area / (double{width} * height - hole), 1, 1e-3);
    }
}

TEST(SpriteMesh, LinearFillsCutTheStretchedOrTheSlicedPicture) {
    for (int variant = 0; variant < 8; ++variant) {
        // Bit 0 of the variant picks the axis and bit 1 the end from which the fill starts; the
        // upper four variants are sliced.
        const int axis = variant % 2, origin = variant / 2 % 2;
        const bool sliced = variant >= 4;
        // Chosen so that the cut falls in the near border, the middle and the far border: across
        // 75 it comes at 4.5, 37.5 and 71.25.
        for (const float amount : {0.06f, 0.5f, 0.95f}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << ", amount " << amount);
            const SpriteStyle style{.type = ImageType::Filled,
                                    .preserveAspect = true,
                                    .fillMethod = FillMethod(axis),
                                    .fillAmount = amount,
                                    .fillType = FillType(sliced),
                                    .fillOrigin = origin};
            ExpectShows(Placed(75, 53, 10), style, [&](Vector2 at) -> std::optional<Vector2> {
                const Vector2 fraction(at.x / 75, at.y / 53);
                // An origin of 1 measures from the far end. What is shown keeps the pixel it has
                // in the full picture: a fill cuts and does not squeeze.
                if ((origin == 1 ? 1 - fraction[axis] : fraction[axis]) > amount) return std::nullopt;
                return sliced ? Vector2(Bordered(at.x, 75, false), Bordered(at.y, 53, false)) : fraction * 30;
            });
        }
    }
}

TEST(SpriteMesh, RadialFillsSweepTheirAngle) {
    // For each origin: the centre in the unit square, and the bearing from +y at which a clockwise sweep starts.
    struct Dial {
        FillMethod method;
        float sweep;
        Vector2 centres[4];
        float starts[4];
    };
    constexpr Vector2 kMiddle(0.5f, 0.5f);
    const Dial dials[] = {{FillMethod::Radial90, 90, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 90, 180, 270}},
                          {FillMethod::Radial180, 180, {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}, {270, 0, 90, 180}},
                          {FillMethod::Radial360, 360, {kMiddle, kMiddle, kMiddle, kMiddle}, {180, 90, 0, 270}}};
    for (const Dial& dial : dials) {
        for (int variant = 0; variant < 8; ++variant) {
            // Two variants for each origin: the even one sweeps anticlockwise, the odd one
            // clockwise.
            const int origin = variant / 2;
            const bool clockwise = variant % 2;
            for (const float amount : {0.07f, 0.3f, 0.5f, 0.62f, 0.93f}) {
                SCOPED_TRACE(testing::Message() << dial.sweep << " variant " << variant << ", amount " << amount);
                const SpriteStyle style{.type = ImageType::Filled,
                                        .fillMethod = dial.method,
                                        .fillAmount = amount,
                                        .fillClockwise = clockwise,
                                        .fillOrigin = origin};
                ExpectShows(Placed(75, 53), style, [&](Vector2 at) -> std::optional<Vector2> {
                    const Vector2 fraction(at.x / 75, at.y / 53);
                    // For a half sweep the centre lies in the middle of an edge, so along that
                    // edge the arm reaches only 0.5 to each side. Doubling it makes each half a
                    // square, like a quarter sweep.
                    Vector2 arm = fraction - dial.centres[origin];
                    // Angles are those of a section stretched to a square.
                    if (dial.method == FillMethod::Radial180) arm[origin % 2] *= 2;
                    // With x before y, atan2 gives the bearing clockwise from +y. Repeat brings
                    // the difference from the start into 0 to 360, since it can be negative.
                    const float turned =
                        Repeat(std::atan2(arm.x, arm.y) * kRadiansToDegrees - dial.starts[origin], 360);
                    // An anticlockwise sweep starts at the other end. In a quarter from 0, a point
                    // at bearing 20 appears clockwise from an amount of 20 / 90 = 0.22, but
                    // anticlockwise only from 70 / 90 = 0.78.
                    if ((clockwise ? turned : dial.sweep - turned) > amount * dial.sweep) return std::nullopt;
                    return fraction * 30;
                });
            }
        }
    }
}

TEST(SpriteMesh, EndsOfTheRangeAndBadSettings) {
    const SpritePlacement bordered = Placed(1000, 1000, 10);
    // The last number is the count of quads. A simple image ignores the fill amount, while a
    // sliced one with next to nothing to fill draws nothing. Tiling 1000 units takes 98 tiles and
    // two borders each way. Borders of 15 use up the whole 30 pixel sprite, so there is no tile to
    // repeat and the middle is a single quad: 3 * 3 = 9. NaN, empty and negative sizes give an
    // empty mesh.
    const std::tuple<SpritePlacement, SpriteStyle, int> cases[] = {
        {bordered, {.fillAmount = 0}, 1},
        {bordered, {.type = ImageType::Sliced, .fillAmount = 0.00005f}, 0},
        {bordered, {.type = ImageType::Tiled}, 100 * 100},
        {bordered, {.type = ImageType::Filled}, 1},
        {bordered, {.type = ImageType::Filled, .fillSlice = true}, 9},
        {bordered, {.type = ImageType::Filled, .fillAmount = 0.5f}, 2},
        {bordered, {.type = ImageType::Filled, .fillAmount = NAN}, 0},
        {bordered, {.type = ImageType::Filled, .fillMethod = FillMethod::Radial90, .fillAmount = 0.0005f}, 0},
        {bordered, {.type = ImageType::Filled, .fillAmount = 0.5f, .fillOrigin = -1}, 0},
        {Placed(100, 100), {.type = ImageType::Tiled, .fillCenter = false}, 0},
        {Placed(0, 1e12f), {.type = ImageType::Tiled}, 0},
        {Placed(-1e6f, -1e6f), {.type = ImageType::Tiled}, 0},
        {Placed(NAN, 100), {.type = ImageType::Tiled}, 0},
        {Placed(100, 100, 15), {.type = ImageType::Tiled}, 9}};
    for (const auto& entry : cases) {
        const auto& [sprite, style, quads] = entry;
        // The index of the case comes from the address of entry, which must therefore stay a
        // reference into the array.
        EXPECT_EQ(Built(sprite, style).vertexCount(), 4 * quads) << "case " << &entry - cases;
    }
    // An unknown type or method is refused with an exception, unlike the bad origin above, which
    // merely draws nothing.
    EXPECT_THROW(Built(bordered, {.type = ImageType(4)}), OutOfRangeError);
    EXPECT_THROW(Built(bordered, {.type = ImageType::Filled, .fillMethod = FillMethod(5), .fillAmount = 0.5f}),
                 OutOfRangeError);
}

}  // namespace
}  // namespace platform::canvas_test
