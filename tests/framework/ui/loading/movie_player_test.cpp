/*
 * A movie player is driven through its two value fields, text for the file and a flag for playing,
 * and the effect is read from the video player and the screen beside it.
 */
#include "framework/ui/loading/movie_player.h"

#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

class Player final : public PMoviePlayer_Dll {};

class MoviePlayer : public ImageFixture {
protected:
    Ref<Player> MakePlayer() {
        screen = Add<RawImage>(canvas, {0, 0, 64, 36});
        video = Attach<VideoPlayer>(screen);
        // Attached last, so that the screen and the video player are already there when it wakes
        // and sets them up.
        return Attach<Player>(screen);
    }
    Ref<RawImage> screen;
    Ref<VideoPlayer> video;
};

TEST_F(MoviePlayer, AWebAddressReachesThePlayerUnchangedAndFalseStopsAndHides) {
    const Ref<Player> player = MakePlayer();
    EXPECT_FALSE(screen->enabled()) << "hidden when it wakes";
    EXPECT_FALSE(video->playOnAwake);
    IValueField<std::string>& file = *player;
    file.SetValue("https://127.0.0.1:9/intro.mp4");
    EXPECT_EQ(player->file(), "https://127.0.0.1:9/intro.mp4");
    IValueField<bool>& playing = *player;
    playing.SetValue(true);
    // The address is only compared, so nothing has to answer at it.
    EXPECT_EQ(video->url(), "https://127.0.0.1:9/intro.mp4");
    EXPECT_TRUE(playing.GetValue());
    playing.SetValue(false);
    EXPECT_FALSE(playing.GetValue());
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(screen->enabled());
}

}  // namespace
}  // namespace keln
