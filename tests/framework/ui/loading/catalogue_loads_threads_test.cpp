/*
 * Widgets are given keys and have to end up showing or playing the asset that a catalogue of
 * packed bundles holds for them. The fixture packs the bundles and adds the records; a test sets a
 * key, runs frames until the asset turns up on the widget, and compares it with the `nativeAsset`
 * of its record. Loading finishes in later frames, so each result is awaited with `RunUntil`
 * rather than read straight after the key is set. The second test holds one download back to fix
 * the order in which two loads finish.
 */
#include <gmock/gmock.h>

#include "framework/runtime/net/file_asset.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/loading/icon.h"
#include "framework/ui/loading/lang_image.h"
#include "framework/ui/loading/vocal_source.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/framework/ui/loading/loading_catalogue.h"
#include "tests/support/loopback_server.h"
#include "tests/support/silent_clip.h"

namespace keln {
namespace {

class Picture final : public PImage_Dll {};
class Icon final : public PIcon_Dll {};
class Localised final : public LangImage_Dll {};
class Voice final : public PVocalSource_Dll {};

constexpr const char* kQuick = "Assets/Res/Icons/quick.png";
constexpr const char* kSlow = "Assets/Res/Icons/slow.png";
constexpr const char* kFlag = "Assets/Res/Lang/zh_cn/ui/flag.png";
constexpr const char* kGreeting = "Assets/Res/Lang/zh_cn/sound/greeting.wav";

/// A packed bundle of a picture, a localised picture and a localised voice, with their records and the icon "quick".
class CatalogueLoads : public ImageFixture, public LoadingCatalogue {
protected:
    CatalogueLoads() {
        const std::vector<uint8_t> wave = support::SilentWave();
        Pack("ui.ab", AssetStorge::Stream,
             {{kQuick, PictureFile({0, 255, 0, 255})},
              {kFlag, PictureFile({0, 0, 255, 255})},
              {kGreeting, std::string(wave.begin(), wave.end())}});
        // These records are kept because loading fills in their `nativeAsset`, which the tests
        // compare by identity with what a widget shows.
        quick = Object<Asset_Sprite>(kQuick, "ui.ab");
        flag = Object<Asset_Sprite>(kFlag, "ui.ab");
        greeting = Object<Asset_Audio>(kGreeting, "ui.ab");
        // Only "quick" gets an icon record; the flag and the greeting are found through their file
        // names.
        AddIcon("quick", kQuick);
    }

    /// A sprite image with an icon beside it.
    std::pair<Ref<Picture>, Ref<Icon>> MakeIcon() {
        const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 10, 10});
        return {image, Attach<Icon>(image)};
    }

    std::shared_ptr<Asset_Sprite> quick, flag;
    std::shared_ptr<Asset_Audio> greeting;
};

TEST_F(CatalogueLoads, AnIconALocalisedPictureAndAVoiceThatLoadAreShownAndPlayed) {
    const auto [image, icon] = MakeIcon();
    icon->setIcon("quick");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(image->sprite()); }));
    EXPECT_EQ(image->sprite(), quick->nativeAsset);
    EXPECT_TRUE(image->enabled());

    // Found by its bare name among the language's pictures.
    const Ref<Picture> banner = Add<Picture>(canvas, {0, 0, 10, 10});
    const Ref<Localised> localised = Attach<Localised>(banner);
    localised->setIcon("flag");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(banner->sprite()); }));
    EXPECT_EQ(banner->sprite(), flag->nativeAsset);
    EXPECT_TRUE(banner->enabled());

    const Ref<Voice> voice = Add<Voice>(canvas);
    voice->_audio = Attach<AudioSource>(voice);
    // The audio source is assigned before the key, so the clip has somewhere to go once it is
    // loaded.
    voice->setSource("greeting");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(voice->_audio->clip); }));
    EXPECT_EQ(voice->_audio->clip, greeting->nativeAsset);
    EXPECT_TRUE(voice->_audio->isPlaying());
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(CatalogueLoads, ASlowIconFollowedByAQuickOneEndsOnTheQuickOne) {
    // The slow icon's bundle is fetched from a server that holds its reply back until told.
    const std::string late = Pack("late.ab", AssetStorge::Remote, {{kSlow, PictureFile({255, 0, 0, 255})}});
    // `Pack` does not place a remote bundle on disk, so the server's reply is the source of this
    // picture.
    const auto slow = Object<Asset_Sprite>(kSlow, "late.ab");
    AddIcon("slow", kSlow);
    support::LoopbackServer server;
    server.On("/res/android/res/" + CacheName(*db->SelectOne<Asset_Bundle>(AssetType::Bundle, "late.ab")),
              {{.body = late,
                .fault = support::ScriptedReply::Fault::Stall,
                .faultAt = support::ScriptedReply::kBeforeHead}});
    RemoteAssetSite::ParseConfigInfo(Json::Object({{"ResourceURL", server.UrlOf("/res")}}));
    AssetUtils::setIsHotloadSupported(true);

    const auto [image, icon] = MakeIcon();
    icon->setIcon("slow");
    // Waits until the slow download is really under way. Without this the second key could replace
    // the first before anything was requested, and no late arrival would be tested.
    ASSERT_TRUE(RunUntil([&] { return server.requests().size() == 1; }));
    icon->setIcon("quick");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(image->sprite()); }));
    EXPECT_EQ(image->sprite(), quick->nativeAsset);

    // The slow picture arrives after the quick one is shown, and is not shown.
    server.Resume();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(slow->nativeAsset); }));
    // The picture is loaded by now; a few more frames give a late completion the chance to
    // overwrite the quick icon before the check.
    support::RunFrames(3);
    EXPECT_EQ(image->sprite(), quick->nativeAsset);
    EXPECT_TRUE(image->enabled());

    // Asked for again, it is there, and shows.
    icon->setIcon("slow");
    // Compares with the slow picture itself, as the image already has a sprite and a test for any
    // sprite would pass at once.
    ASSERT_TRUE(RunUntil([&] { return image->sprite() == slow->nativeAsset; }));
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace keln
