#include <gmock/gmock.h>

#include "platform/graphics/bitmap.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

/// All that the client prints with no display and these variables, and then its exit status. Its leaks are not looked
/// for: it lets the drivers be unloaded.
std::string RunClient(const std::string& variables, const std::string& arguments) {
    return support::RunPeer({"sh", "-c",
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                                 variables + " \"$0\" " + arguments + " 2>&1; echo status $?",
                             KELN_CLIENT});
}

TEST(Client, SavesAScreenshotWithNoDisplay) {
    const support::TempFolder folder;
    EXPECT_THAT(RunClient("", "--headless --screenshot " + folder.PathOf("shot.png")), testing::EndsWith("status 0\n"));
    EXPECT_EQ(Bitmap::Decode(AsBytes(folder.Read("shot.png"))).width(), 1280);
}

TEST(Client, SaysInOneLineWhyItCannotDrawAndFails) {
    EXPECT_THAT(RunClient("", ""),
                testing::MatchesRegex("keln-client: The display cannot be opened: [^\n]*\nstatus 1\n"));
    EXPECT_THAT(RunClient("SDL_VIDEODRIVER=dummy", ""),
                testing::MatchesRegex("keln-client: OpenGL ES 3 is not available: [^\n]*\nstatus 1\n"));
    EXPECT_THAT(RunClient("SDL_VIDEODRIVER=dummy", "--headless"), testing::EndsWith("status 0\n"));
}

}  // namespace
}  // namespace platform
