/*
 * Checks the texture coordinates of a sprite entry and the lookup of entries in a collection by
 * key and by index. Entries are shared pointers, so a lookup is checked by identity: it must hand
 * back the very entry that is stored.
 */
#include "framework/ui/images/sprite_collection.h"

#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

class Frames final : public SpriteCollection_Dll {};

using SpriteCollection = ImageFixture;

std::shared_ptr<SpriteInfo> Entry(Ref<Sprite> sprite, std::string key) {
    auto info = std::make_shared<SpriteInfo>();
    info->sprite = sprite;
    info->key = std::move(key);
    return info;
}

TEST_F(SpriteCollection, TextureCoordinatesRunFromTheTopLeftAndFollowTheSpritesTexture) {
    SpriteInfo info;
    EXPECT_THAT(info.uv(), ElementsAre(Vector2(), Vector2(), Vector2(), Vector2())) << "no sprite";
    // Over 64 pixels, x runs from 16 / 64 = 0.25 to 48 / 64 = 0.75 and y from 8 / 64 = 0.125 to 24
    // / 64 = 0.375.
    info.sprite = Cut({16, 8, 32, 16});
    EXPECT_THAT(info.uv(), ElementsAre(Vector2(0.25f, 0.375f), Vector2(0.75f, 0.375f), Vector2(0.75f, 0.125f),
                                       Vector2(0.25f, 0.125f)));
    // The coordinates must be worked out again and by the new texture's size: 16 / 32 = 0.5 and 32
    // / 32 = 1.
    info.sprite = Create<Sprite>(Create<PixelTexture>(32, 32), SpriteLayout{.textureRect = {0, 0, 16, 32}});
    EXPECT_EQ(info.uv()[1], Vector2(0.5f, 1)) << "another texture";
}

TEST_F(SpriteCollection, EntriesAreFoundByKeyAndByIndex) {
    const Ref<Frames> frames = Create<Frames>();
    EXPECT_FALSE(frames->mainTexture());
    EXPECT_FALSE(frames->GetInfoByIndex(0));
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64, PixelFormat::Alpha8);
    frames->sprites = {Entry(Cut({0, 0, 8, 8}, {}, true, alpha), "a"), Entry(Cut({8, 0, 8, 8}), "b"),
                       Entry(Cut({16, 0, 8, 8}), "b")};
    std::shared_ptr<SpriteInfo> found;
    EXPECT_TRUE(frames->TryGetInfo("b", found));
    EXPECT_EQ(found, frames->sprites[1]) << "the first of that key";
    // Keys are compared with regard to case. `found` still holds the previous entry, so a miss has
    // to clear it.
    EXPECT_FALSE(frames->TryGetInfo("B", found));
    EXPECT_FALSE(found);
    EXPECT_EQ(frames->GetInfoByIndex(2), frames->sprites[2]);
    EXPECT_FALSE(frames->GetInfoByIndex(3));
    EXPECT_FALSE(frames->GetInfoByIndex(-1));
    EXPECT_EQ(frames->mainTexture(), texture);
    EXPECT_EQ(frames->alphaTexture(), alpha);
}

}  // namespace
}  // namespace keln
