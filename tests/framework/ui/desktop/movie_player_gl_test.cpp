/*
 * Encodes a short blue video with ffmpeg, enters it in the catalogue and plays it through the
 * movie player onto a RawImage. Playback takes an unknown number of frames, so the test waits on
 * conditions: first for a picture, then for the end to be reported to the listener.
 */
#include <filesystem>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/ui/loading/movie_player.h"
#include "platform/controls/raw_image.h"
#include "platform/media/video_player.h"
#include "tests/framework/ui/desktop/screen_fixture.h"
#include "tests/framework/ui/loading/loading_catalogue.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/peer.h"

namespace keln::desktop_test {
namespace {

using platform::desktop_test::LooksLike;

class Player final : public PMoviePlayer_Dll {};

class MoviePlayerOnDevice : public ScreenOnDevice, public LoadingCatalogue {
protected:
    MoviePlayerOnDevice() : ScreenOnDevice(32, 16, Color::kBlack) {}
};

TEST_F(MoviePlayerOnDevice, AVideoOfTheCatalogueIsPlayedOnTheScreenAndItsEndIsTold) {
    // Half a second of blue, made by the system's encoder and packed where the catalogue's record says.
    const std::string packed = FileTools::streamAssetAssetsPath() + "/video/intro.mp4";
    // ffmpeg does not create missing folders for its output.
    std::filesystem::create_directories(std::filesystem::path(packed).parent_path());
    support::RunPeer({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=32x16:r=8:d=0.5", "-c:v", "mpeg4",
                      "-pix_fmt", "yuv420p", packed});
    auto video = std::make_shared<Asset_Video>();
    // Relative to the stream assets folder, and must name the same file that was encoded above.
    video->file = "video/intro.mp4";
    video->setStorge(AssetStorge::Stream);
    db->Add(AssetType::Video, video);

    const Ref<RawImage> screen = ScreenOnDevice::Place<RawImage>("Screen", {0, 0, 32, 16});
    const Ref<VideoPlayer> device = screen->sceneObject()->AddComponent<VideoPlayer>();
    const Ref<Player> player = screen->sceneObject()->AddComponent<Player>();
    std::vector<std::string> ends;
    // Added before playback starts, so the end cannot be missed.
    player->AddListener(Delegate<void(std::string)>([&](std::string name) { ends.push_back(std::move(name)); }));
    // The player is a value field twice over, of a string and of a bool. Binding a reference to
    // one interface selects which SetValue is meant.
    IValueField<std::string>& file = *player;
    // Given with the "Assets/Res/" prefix, which the catalogue's record does not carry.
    file.SetValue("Assets/Res/video/intro.mp4");
    IValueField<bool>& playing = *player;
    playing.SetValue(true);

    ASSERT_TRUE(RunUntil([&] { return screen->enabled() && screen->texture(); }));
    EXPECT_EQ(device->url(), video->playPath());
    EXPECT_EQ(screen->texture(), device->texture());
    EXPECT_THAT(Frame().at(16, 8), LooksLike(Color(0, 0, 1)));
    ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }));
    // The end is told once, with the name of the object the player sits on.
    EXPECT_EQ(ends, std::vector<std::string>{"Screen"});
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace keln::desktop_test
