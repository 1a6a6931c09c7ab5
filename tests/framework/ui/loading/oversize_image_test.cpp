/*
 * Pictures made of tiles are drawn into a mesh, whose corners, indices and texture coordinates are
 * compared with values worked out by hand. `MakePicture` cuts a 2048 by 1024 picture into equal
 * columns and `MakeImage` shows it in a 300 by 300 image, whose corners lie at -150 and 150.
 * `MeshOf` gives the mesh for the image's current settings, so it is called again after each
 * change. The last tests cover stored meshes: building, reuse, removal and the refusal of
 * inconsistent data.
 */
#include "framework/ui/loading/oversize_image.h"

#include "framework/ui/images/image_core.h"
#include "platform/core/error.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

class Picture final : public OversizeSprite_Dll {};
class PictureImage final : public OversizeImage_Dll {};
class StoredMesh final : public ImageMesh_Dll {};

class OversizeImage : public ImageFixture {
protected:
    /// `count` tiles of a 2048 by 1024 picture, each a column 2048 / count wide.
    Ref<Picture> MakePicture(int32_t count, bool withSprites = true) {
        const Ref<Picture> picture = Create<Picture>();
        picture->textureSize = {2048, 1024};
        const float width = 2048.0f / static_cast<float>(count);
        for (int32_t i = 0; i < count; ++i) {
            auto tile = std::make_shared<OversizeSprite_Dll::Info>();
            // The cuts repeat after eight tiles, so tile 9 shows the same 8 by 8 area as tile 1.
            if (withSprites) tile->sprite = Cut({static_cast<float>(i % 8) * 8, 0, 8, 8});
            tile->rect = {width * static_cast<float>(i), 0, width, 1024};
            picture->sprites.push_back(tile);
        }
        return picture;
    }
    Ref<PictureImage> MakeImage(Ref<Picture> picture, bool preserve) {
        const Ref<PictureImage> image = Add<PictureImage>(canvas, {0, 0, 300, 300});
        image->setPreserveAspect(preserve);
        image->setSprites(picture);
        return image;
    }
};

TEST_F(OversizeImage, TheMaskChoosesTilesByBitIModulo32AndQuadsCountOnlyTheDrawnOnes) {
    const Ref<PictureImage> image = MakeImage(MakePicture(3), false);
    // 5 is binary 101, which draws tiles 0 and 2. Each is 100 wide here, so they start at -150 and
    // 50. The second quad's indices start at 4: the skipped tile leaves no gap in the vertices.
    image->SetValue(5);
    const VertexStream& mesh = MeshOf(*image);
    ASSERT_EQ(mesh.vertexCount(), 8);
    EXPECT_EQ(QuadCorners(mesh), (std::vector<Vector2>{{-150, -150}, {50, -150}}));
    EXPECT_THAT(mesh.indices(), ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4));
    // Lower left, upper left, upper right, lower right, with the sprite's corners.
    EXPECT_EQ(mesh.GetVertex(1).position.xy(), Vector2(-150, 150));
    EXPECT_NEAR(mesh.GetVertex(2).position.x, -50, 1e-3f);
    // Vertex 6 is the upper right of the second quad, which is tile 2. Its sprite spans 16 to 24
    // across and 0 to 8 up in a texture 64 wide and high.
    EXPECT_EQ(UvAt(mesh, 6), Vector2(24.0f / 64, 8.0f / 64));

    const Ref<PictureImage> wide = MakeImage(MakePicture(40), false);
    // Among 40 tiles, mask 2 draws tiles 1 and 33, mask 1 draws 0 and 32, and the sign bit draws
    // 31 alone, as 63 is past the end.
    for (const int32_t mask : {2, 1, static_cast<int32_t>(0x80000000u)}) {
        wide->setRenderMask(mask);
        const std::vector<Vector2> corners = QuadCorners(MeshOf(*wide));
        const float tileWidth = 300.0f / 40;
        std::vector<Vector2> expected;
        const int32_t bit = mask == 2 ? 1 : mask == 1 ? 0 : 31;
        for (int32_t tile = bit; tile < 40; tile += 32) expected.push_back({-150 + tileWidth * tile, -150});
        EXPECT_EQ(corners.size(), expected.size()) << mask;
        // A wrong count has been reported but does not stop the test, so the loop stays within the
        // shorter list.
        for (size_t i = 0; i < std::min(corners.size(), expected.size()); ++i) {
            EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << mask;
        }
    }
    wide->setRenderMask(0);
    // An empty mask gives an empty mesh, yet the component stays enabled.
    EXPECT_EQ(MeshOf(*wide).vertexCount(), 0);
    EXPECT_TRUE(wide->enabled());
}

TEST_F(OversizeImage, APictureWithoutASizeHasNoPlaceForItsTiles) {
    // NaN compares false with everything, so a check for sizes of zero or less would not catch it
    // by itself.
    for (const Vector2 size : {Vector2(0, 1024), Vector2(2048, 0), Vector2(0, 0), Vector2(NAN, 1024)}) {
        for (const bool preserve : {false, true}) {
            const Ref<Picture> picture = MakePicture(2);
            picture->textureSize = size;
            EXPECT_EQ(MeshOf(*MakeImage(picture, preserve)).vertexCount(), 0) << size.x << " " << size.y;
        }
    }
}

TEST_F(OversizeImage, PreserveAspectFitsTheWholePictureAboutThePivot) {
    const Ref<Picture> picture = Create<Picture>();
    picture->textureSize = {2048, 1024};
    auto right = std::make_shared<OversizeSprite_Dll::Info>();
    right->rect = {1024, 0, 1024, 1024};  // no sprite: drawn with zero coordinates
    picture->sprites.push_back(right);
    const Ref<PictureImage> image = MakeImage(picture, true);
    const VertexStream& fitted = MeshOf(*image);
    ASSERT_EQ(fitted.vertexCount(), 4);
    // Fitting 2048 by 1024 into 300 by 300 gives 300 by 150, so the picture runs from -75 to 75
    // vertically. The tile is the right half and starts at 0.
    EXPECT_EQ(fitted.GetVertex(0).position.xy(), Vector2(0, -75));
    EXPECT_EQ(fitted.GetVertex(2).position.xy(), Vector2(150, 75));
    EXPECT_EQ(UvAt(fitted, 2), Vector2(0, 0));

    image->setPreserveAspect(false);
    const VertexStream& filled = MeshOf(*image);
    EXPECT_EQ(filled.GetVertex(0).position.xy(), Vector2(0, -150));
    EXPECT_EQ(filled.GetVertex(2).position.xy(), Vector2(150, 150));
}

TEST_F(OversizeImage, TrimAndTheTopDownRectanglePlaceATile) {
    const Ref<Picture> picture = Create<Picture>();
    picture->textureSize = {100, 100};
    auto tile = std::make_shared<OversizeSprite_Dll::Info>();
    tile->sprite = Create<Sprite>(texture, SpriteLayout{.textureRect = {0, 0, 20, 20}, .padding = {1, 2, 3, 4}});
    tile->rect = {10, 30, 40, 50};  // top at 30 from the top, bottom at 20 from the bottom
    picture->sprites.push_back(tile);
    const Ref<PictureImage> image = Add<PictureImage>(canvas, {0, 0, 100, 100});
    image->setPreserveAspect(false);
    image->setSprites(picture);
    const VertexStream& mesh = MeshOf(*image);
    ASSERT_EQ(mesh.vertexCount(), 4);
    // One picture pixel is one unit here. The tile spans 10 to 50 across and 20 to 70 up; padding
    // of 1 left, 2 below, 3 right and 4 above trims that to 11 to 47 and 22 to 66. The padding
    // counts in picture pixels and is not scaled, although the 20 by 20 sprite is stretched over
    // the tile.
    EXPECT_EQ(mesh.GetVertex(0).position.xy(), Vector2(-50 + 11, -50 + 22));
    EXPECT_EQ(mesh.GetVertex(2).position.xy(), Vector2(50 - 53, 50 - 34));
}

TEST_F(OversizeImage, MaterialTexturesAndLayoutComeFromTheFirstTile) {
    const Ref<PictureImage> image = Add<PictureImage>(canvas, {0, 0, 300, 300});
    EXPECT_EQ(image->mainTexture(), Ref<Texture>(PixelTexture::White()));
    EXPECT_EQ(image->preferredWidth(), 0);
    EXPECT_FALSE(image->sprite());
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    const Ref<Picture> picture = MakePicture(2);
    // Only the first tile gets an alpha texture, so the material and alpha checks below depend on
    // that tile.
    picture->sprites[0]->sprite = Cut({0, 0, 8, 8}, {}, true, alpha);
    image->setSprites(picture);
    EXPECT_EQ(image->sprite(), picture->sprites[0]->sprite);
    EXPECT_EQ(image->mainTexture(), Ref<Texture>(texture));
    EXPECT_EQ(image->material(), ImageCore::defaultETC1GraphicMaterial());
    EXPECT_EQ(image->preferredWidth(), 2048);
    EXPECT_EQ(image->preferredHeight(), 1024);
    EXPECT_EQ(image->flexibleWidth(), -1);
    // The alpha texture is read from the canvas renderer, which receives it when a frame runs.
    support::RunFrames(1);
    EXPECT_EQ(image->canvasRenderer()->alphaTexture, Ref<Texture>(alpha));
}

TEST_F(OversizeImage, TheTextFieldNeedsALocalisedPictureBesideIt) {
    const Ref<PictureImage> image = Add<PictureImage>(canvas, {0, 0, 10, 10});
    IValueField<std::string>& field = *image;
    EXPECT_THROW(
        {
            try {
                // `EXPECT_THROW` checks the type alone, so the text is compared inside and the
                // error thrown on.
                field.SetValue("key");
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "OversizeImage.SetValue is Obsolute");
                throw;
            }
        },
        Error);
    EXPECT_EQ(field.GetValue(), "");
}

TEST(ImageMesh, TheMeshIsBuiltOnceNamedAfterTheAssetAndGoesWithIt) {
    const Ref<StoredMesh> stored = Create<StoredMesh>();
    // Named before the first `mesh()` call, because the mesh takes its name from the asset when it
    // is built.
    stored->setName("door");
    stored->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    stored->uvs = {{0, 0}, {1, 0}, {1, 1}};
    stored->indices = {0, 1, 2};
    const Ref<Mesh> mesh = stored->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(stored->mesh(), mesh);
    EXPECT_EQ(mesh->name(), "__ImageMesh_door__");
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2));
    EXPECT_EQ(mesh->uvs(0)[2], Vector2(1, 1));
    DestroyImmediate(stored);
    // The `Ref` does not keep the mesh alive: destroying the asset destroyed it too, and the
    // handle now reads as empty.
    EXPECT_FALSE(mesh);
}

TEST(ImageMesh, StoredIndicesOutsideTheVerticesAreRefused) {
    const Ref<StoredMesh> stored = Create<StoredMesh>();
    stored->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    stored->uvs = {{0, 0}, {1, 0}, {1, 1}};
    // With three vertices, index 3 is one past the end and -1 is before the start; two indices do
    // not make a whole triangle.
    for (const std::vector<int32_t>& indices :
         {std::vector<int32_t>{0, 1, 3}, std::vector<int32_t>{0, -1, 2}, std::vector<int32_t>{0, 1}}) {
        stored->indices = indices;
        EXPECT_THROW(stored->mesh(), ArgumentError);
    }
    // Valid indices again, so that the missing third texture coordinate is the only reason left to
    // refuse.
    stored->indices = {0, 1, 2};
    stored->uvs.pop_back();
    EXPECT_THROW(stored->mesh(), ArgumentError);
}

}  // namespace
}  // namespace keln
