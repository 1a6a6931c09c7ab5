#include <cmath>

#include "framework/ui/images/image_base.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Picture final : public ImageBase {
public:
    using ImageBase::FillMesh;
};

class TiledAndFilled : public ImageFixture {
protected:
    Ref<Picture> Image(Rect area, Ref<Sprite> sprite, ImageBase::Type type) {
        const Ref<Picture> image = Add<Picture>(canvas, area);
        image->setSprite(sprite);
        image->setType(type);
        return image;
    }

    const VertexStream& Fill(Picture& image) {
        stream.Clear();
        image.FillMesh(stream);
        return stream;
    }

    /// How many quads of the mesh hold the point: either triangle of a quad counts.
    static int QuadsAt(const VertexStream& mesh, Vector2 point) {
        int count = 0;
        for (int32_t at = 0; at < mesh.vertexCount(); at += 4) {
            const auto p = [&](int i) { return mesh.GetVertex(at + i).position.xy(); };
            if (platform::canvas_test::Covers(p(0), p(1), p(2), point) ||
                platform::canvas_test::Covers(p(2), p(3), p(0), point)) {
                ++count;
            }
        }
        return count;
    }

    /// Points of a grid over the rectangle that meets no likely edge.
    template <class Check>
    static void ForGridPoints(Rect area, int across, int up, Check check) {
        for (int j = 0; j < up; ++j) {
            for (int i = 0; i < across; ++i) {
                check(Vector2(area.x + area.width * (i + 0.377f) / across, area.y + area.height * (j + 0.613f) / up));
            }
        }
    }

    int QuadCount() const { return stream.vertexCount() / 4; }

    VertexStream stream;
};

TEST_F(TiledAndFilled, TilesCoverTheirRectangleExactlyOnceAndTheLastOnesAreCut) {
    // A sprite of 10 with borders of 2: tiles of 6 over 99 by 53, so 17 by 9, the last ones cut.
    const Ref<Picture> image = Image({0, 0, 103, 57}, Cut({0, 0, 10, 10}, {2, 2, 2, 2}), ImageBase::Type::Tiled);
    const VertexStream& mesh = Fill(*image);
    EXPECT_EQ(QuadCount(), 19 * 11);
    const Rect r = image->rectTransform()->rect();
    ForGridPoints(r, 97, 61, [&](Vector2 point) { ASSERT_EQ(QuadsAt(mesh, point), 1) << ToString(point); });

    // The 17th tile of the first row ends at the region's edge, having shown half a tile of texture.
    const Vector4 inner = image->sprite()->innerUv();
    const int32_t last = 16 * 4;
    EXPECT_FLOAT_EQ(mesh.GetVertex(last + 2).position.x, r.xMax() - 2);
    EXPECT_FLOAT_EQ(UvAt(mesh, last + 2).x, inner.x + (inner.z - inner.x) * 0.5f);
    EXPECT_EQ(UvAt(mesh, last + 2).y, inner.w);

    image->setFillCenter(false);
    const VertexStream& frame = Fill(*image);
    EXPECT_EQ(QuadCount(), 2 * (17 + 9) + 4);
    EXPECT_EQ(QuadsAt(frame, r.center()), 0);
    EXPECT_EQ(QuadsAt(frame, r.min() + Vector2(1, 30)), 1);
}

TEST_F(TiledAndFilled, TooManyTilesAreEnlargedWithAnErrorLine) {
    // Borders of 10, an inner 10: 98 by 98 tiles fit in 1,000, 198 by 198 in 2,000 do not.
    const Ref<Sprite> framed = Cut({0, 0, 30, 30}, {10, 10, 10, 10});
    const Ref<Picture> fits = Image({0, 0, 1000, 1000}, framed, ImageBase::Type::Tiled);
    EXPECT_EQ(Fill(*fits).vertexCount(), 40000);
    EXPECT_TRUE(log.messages(LogType::Error).empty());

    const Ref<Picture> big = Image({0, 0, 2000, 2000}, framed, ImageBase::Type::Tiled);
    big->setName("big");
    EXPECT_EQ(Fill(*big).vertexCount(), 127 * 127 * 4) << "125 tiles each way, and the borders";
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre("Too many sprite tiles on Image \"big\". The tile size will be increased. To remove the "
                            "limit on the number of tiles, convert the Sprite to an Advanced texture, remove the "
                            "borders, clear the Packing tag and set the Wrap mode to Repeat."));
}

TEST_F(TiledAndFilled, AnEnlargedCountThatComesToNothingIsRaisedToOne) {
    // Tiles of one unit in long strips, where the enlargement's first count falls below 1.
    struct Case {
        const char* what;
        Rect area;
        Vector4 border;
        bool fillCenter;
    };
    for (const Case& c : {Case{"6,000 by 1, bordered", {0, 0, 6002, 3}, {1, 1, 1, 1}, true},
                          Case{"20,000 by 1", {0, 0, 20000, 1}, {}, true},
                          Case{"a frame of 40,000 by 1", {0, 0, 40002, 3}, {1, 1, 1, 1}, false},
                          Case{"1 by 7,000, bordered", {0, 0, 3, 7002}, {1, 1, 1, 1}, true}}) {
        const Ref<Sprite> sprite = Cut({0, 0, 1 + c.border.x + c.border.z, 1 + c.border.y + c.border.w}, c.border);
        const Ref<Picture> image = Image(c.area, sprite, ImageBase::Type::Tiled);
        image->setFillCenter(c.fillCenter);
        const VertexStream& mesh = Fill(*image);
        EXPECT_GT(mesh.vertexCount(), 0) << c.what;
        EXPECT_LE(mesh.vertexCount(), VertexStream::kMaxVertices) << c.what;
        if (!c.fillCenter) continue;
        const Rect r = image->rectTransform()->rect();
        ForGridPoints(r, 41, 13, [&](Vector2 point) { ASSERT_EQ(QuadsAt(mesh, point), 1) << c.what; });
    }
}

TEST_F(TiledAndFilled, OnlyAnUnpackedRepeatingSpriteWithoutABorderIsOneStretchedQuad) {
    const Ref<Sprite> loose = Cut({0, 0, 16, 16}, {}, false);
    const Ref<Picture> image = Image({0, 0, 100, 40}, loose, ImageBase::Type::Tiled);
    const VertexStream& wrapped = Fill(*image);
    ASSERT_EQ(wrapped.vertexCount(), 4);
    EXPECT_FLOAT_EQ(UvAt(wrapped, 2).x, loose->innerUv().z * 100 / 16);
    EXPECT_FLOAT_EQ(UvAt(wrapped, 2).y, loose->innerUv().w * 40 / 16);

    texture->wrapMode = WrapMode::Clamp;
    EXPECT_EQ(Fill(*image).vertexCount(), 7 * 3 * 4) << "a clamped texture is tiled with quads";
    image->setSprite(Cut({0, 0, 16, 16}));
    image->setFillCenter(false);
    EXPECT_EQ(Fill(*image).vertexCount(), 0) << "packed, no border, no centre";
}

TEST_F(TiledAndFilled, ALinearFillDrawsItsShareFromEitherEnd) {
    const Ref<Picture> image = Image({0, 0, 200, 100}, Cut({0, 0, 40, 40}), ImageBase::Type::Filled);
    image->setFillMethod(ImageBase::FillMethod::Horizontal);
    image->setFillAmount(0.25f);
    const Vector4 uv = image->sprite()->outerUv();
    const VertexStream& left = Fill(*image);
    ASSERT_EQ(left.vertexCount(), 4);
    EXPECT_EQ(left.GetVertex(0).position.xy(), Vector2(-100, -50));
    EXPECT_EQ(left.GetVertex(2).position.xy(), Vector2(-50, 50));
    EXPECT_FLOAT_EQ(UvAt(left, 2).x, uv.x + (uv.z - uv.x) * 0.25f);

    image->setFillOrigin(1);
    const VertexStream& right = Fill(*image);
    EXPECT_EQ(right.GetVertex(0).position.xy(), Vector2(50, -50));
    EXPECT_FLOAT_EQ(UvAt(right, 0).x, uv.z - (uv.z - uv.x) * 0.25f);

    // A bordered sprite filled simply is stretched whole and cut, its borders ignored.
    image->setSprite(Cut({0, 0, 40, 40}, {10, 10, 10, 10}));
    image->setFillOrigin(0);
    ASSERT_EQ(Fill(*image).vertexCount(), 4);
    EXPECT_EQ(stream.GetVertex(2).position.x, -50);
}

TEST_F(TiledAndFilled, AVerticalFillThatKeepsTheBordersCutsTheRowWhereTheBandEnds) {
    // Rows from -50: the bottom border to -40, the middle to 40, the top to 50. A fill of 0.3 ends at -20.
    const Ref<Picture> image = Image({0, 0, 200, 100}, Cut({0, 0, 40, 40}, {10, 10, 10, 10}), ImageBase::Type::Filled);
    image->setFillMethod(ImageBase::FillMethod::Vertical);
    image->setFillType(ImageBase::FillType::Slice);
    image->setFillAmount(0.3f);
    const VertexStream& mesh = Fill(*image);
    // Per column: the bottom row whole, then the middle row cut at -20; the top row is not drawn.
    EXPECT_THAT(QuadCorners(mesh), ElementsAre(Vector2(-100, -50), Vector2(-100, -40), Vector2(-90, -50),
                                               Vector2(-90, -40), Vector2(90, -50), Vector2(90, -40)));
    const Vector4 inner = image->sprite()->innerUv();
    EXPECT_FLOAT_EQ(mesh.GetVertex(4 + 1).position.y, -20);
    EXPECT_FLOAT_EQ(UvAt(mesh, 4 + 1).y, inner.y + (inner.w - inner.y) * 20 / 80);
    EXPECT_EQ(UvAt(mesh, 1).y, inner.y);

    image->setFillOrigin(1);
    image->setFillAmount(0.25f);
    EXPECT_THAT(QuadCorners(Fill(*image)), ElementsAre(Vector2(-100, 25), Vector2(-100, 40), Vector2(-90, 25),
                                                       Vector2(-90, 40), Vector2(90, 25), Vector2(90, 40)));
}

TEST_F(TiledAndFilled, AWholeFillIsTheSlicedOrTheSimpleMesh) {
    const Ref<Sprite> framed = Cut({0, 0, 40, 40}, {10, 10, 10, 10});
    const Ref<Picture> filled = Image({0, 0, 200, 100}, framed, ImageBase::Type::Filled);
    const Ref<Picture> sliced = Image({0, 0, 200, 100}, framed, ImageBase::Type::Sliced);
    EXPECT_EQ(Fill(*filled).vertexCount(), 4);
    filled->setFillSlice(true);
    const std::vector<Vector2> whole = QuadCorners(Fill(*filled));
    EXPECT_EQ(whole, QuadCorners(Fill(*sliced)));
    EXPECT_EQ(whole.size(), 9u);
}

/// The share of a turn that each radial fill sweeps, as a model of angles: a point is drawn when the angle from its
/// method's centre, measured from where a clockwise fill starts, lies within the filled share. Each section of a
/// quarter turn is cut in its own square coordinates, so the halves of a half turn, which are twice as long as they
/// are wide, count their angles with the short side stretched to the long one.
struct RadialModel {
    ImageBase::FillMethod method;
    int origin;
    bool clockwise;
    float amount;

    /// The centre as fractions of the square, and the direction, in degrees, at which a clockwise fill starts.
    std::pair<Vector2, float> Start() const {
        switch (method) {
            case ImageBase::FillMethod::Radial90: {
                constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                constexpr float kStarts[4] = {90, 0, 270, 180};
                return {kCorners[origin], kStarts[origin]};
            }
            case ImageBase::FillMethod::Radial180: {
                constexpr Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                constexpr float kStarts[4] = {180, 90, 0, 270};
                return {kEdges[origin], kStarts[origin]};
            }
            default: {
                constexpr float kStarts[4] = {270, 0, 90, 180};
                return {{0.5f, 0.5f}, kStarts[origin]};
            }
        }
    }

    float span() const {
        return method == ImageBase::FillMethod::Radial90 ? 90 : method == ImageBase::FillMethod::Radial180 ? 180 : 360;
    }

    /// How far into the sweep the point lies, in degrees; the sweep reaches `span() × amount`.
    float SweepTo(Vector2 fraction) const {
        const auto [centre, start] = Start();
        Vector2 d = fraction - centre;
        if (method == ImageBase::FillMethod::Radial180) d[origin % 2 == 0 ? 0 : 1] *= 2;
        const float angle = std::atan2(d.y, d.x) * kRadiansToDegrees;
        const float from = clockwise ? start - angle : angle - (start - span());
        return std::fmod(std::fmod(from, 360.0f) + 360.0f, 360.0f);
    }
};

TEST_F(TiledAndFilled, RadialFillsMatchTheAngleModelForEveryMethodOriginAndDirection) {
    const Ref<Picture> image = Image({0, 0, 100, 100}, Cut({0, 0, 64, 64}), ImageBase::Type::Filled);
    const Rect r = image->rectTransform()->rect();
    int checked = 0;
    for (const ImageBase::FillMethod method :
         {ImageBase::FillMethod::Radial90, ImageBase::FillMethod::Radial180, ImageBase::FillMethod::Radial360}) {
        for (int origin = 0; origin < 4; ++origin) {
            for (const bool clockwise : {true, false}) {
                for (const float amount : {0.08f, 0.3f, 0.5f, 0.71f, 0.96f}) {
                    image->setFillMethod(method);
                    image->setFillOrigin(origin);
                    image->setFillClockwise(clockwise);
                    image->setFillAmount(amount);
                    const VertexStream& mesh = Fill(*image);
                    const RadialModel model{method, origin, clockwise, amount};
                    ForGridPoints(r, 29, 29, [&](Vector2 point) {
                        const Vector2 fraction = (point - r.min()) / 100;
                        const float sweep = model.SweepTo(fraction);
                        const float reach = model.span() * amount;
                        if (std::abs(sweep - reach) < 1.5f || std::abs(sweep - 360) < 1.5f) return;
                        ++checked;
                        ASSERT_EQ(QuadsAt(mesh, point), sweep < reach ? 1 : 0)
                            << "method " << static_cast<int>(method) << ", origin " << origin << ", clockwise "
                            << clockwise << ", fill " << amount << ", at " << ToString(fraction);
                    });
                }
            }
        }
    }
    EXPECT_GT(checked, 3 * 4 * 2 * 5 * 29 * 29 * 8 / 10);
}

TEST_F(TiledAndFilled, RadialSectionsAreWholeOrAbsentAtTheirThresholds) {
    const Ref<Picture> image = Image({0, 0, 100, 100}, Cut({0, 0, 64, 64}), ImageBase::Type::Filled);
    image->setFillAmount(0.5f);
    Fill(*image);
    int whole = 0;
    for (int32_t at = 0; at < stream.vertexCount(); at += 4) {
        const Vector2 size = stream.GetVertex(at + 2).position.xy() - stream.GetVertex(at).position.xy();
        if (size == Vector2(50, 50)) ++whole;
    }
    EXPECT_EQ(QuadCount(), 2) << "Radial360 at a half, clockwise from the bottom";
    EXPECT_EQ(whole, 2);

    image->setFillMethod(ImageBase::FillMethod::Radial90);
    image->setFillClockwise(false);
    image->setFillAmount(0.9995f);
    Fill(*image);
    ASSERT_EQ(QuadCount(), 1);
    EXPECT_EQ(stream.GetVertex(2).position.xy(), Vector2(50, 50)) << "drawn unchanged";
    image->setFillAmount(0.0005f);
    EXPECT_EQ(Fill(*image).vertexCount(), 0);

    image->setFillOrigin(4);
    image->setFillAmount(0.5f);
    EXPECT_EQ(Fill(*image).vertexCount(), 0) << "an origin outside 0 to 3 draws nothing";
    image->setFillOrigin(-1);
    EXPECT_EQ(Fill(*image).vertexCount(), 0);

    SpriteMesh::Corners xy{}, uv{};
    EXPECT_FALSE(ImageBase::imagedraw_fill::radial_cut(xy, uv, 0.5f, false, 5));
    EXPECT_FALSE(ImageBase::imagedraw_fill::radial_cut(xy, uv, std::nanf(""), false, 0));
}

TEST_F(TiledAndFilled, OddSizesAndColoursDrawABoundedMeshOrNothing) {
    const Ref<Picture> image = Image({0, 0, 10, 10}, Cut({0, 0, 10, 10}, {2, 2, 2, 2}), ImageBase::Type::Tiled);
    image->setColor(Color(std::nanf(""), 2, -1, 1));
    for (const Vector2 size : {Vector2(0, 0), Vector2(1e30f, 1e30f), Vector2(1e-30f, 5), Vector2(3e9f, 1)}) {
        image->rectTransform()->setSizeDelta(size);
        for (const ImageBase::Type type : {ImageBase::Type::Sliced, ImageBase::Type::Tiled, ImageBase::Type::Filled}) {
            for (const ImageBase::FillMethod method :
                 {ImageBase::FillMethod::Vertical, ImageBase::FillMethod::Radial180}) {
                image->setType(type);
                image->setFillMethod(method);
                image->setFillAmount(0.4f);
                image->setFillCenter(method == ImageBase::FillMethod::Vertical);
                const VertexStream& mesh = Fill(*image);
                EXPECT_LE(mesh.vertexCount(), VertexStream::kMaxVertices) << ToString(size);
                if (mesh.vertexCount() > 0) {
                    EXPECT_EQ(mesh.GetVertex(0).color, Color32(0, 255, 0, 255));
                }
            }
        }
    }
}

}  // namespace
}  // namespace keln
