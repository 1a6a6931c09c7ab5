/*
 * Starts the real client as a child process without a display and judges it by its text and exit
 * status alone. RunClient appends the exit status to the output, so one string comparison covers
 * both. The refusal test needs no packed content, while the other packs the fixture's content
 * first and then launches the client on the archive.
 */
#include "tests/tools/pack/pack_fixture.h"

namespace keln::pack {
namespace {

/// All that the client prints with the dummy display, both streams, and then its exit status.
std::string RunClient(const std::string& arguments) {
    // The shell receives KELN_CLIENT as $0, which keeps that path in one piece, whereas the
    // arguments become part of the script and are split at blanks. The echo runs whatever the
    // client returns.
    return support::RunPeer({"sh", "-c",
                             "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                             "ASAN_OPTIONS=detect_leaks=0 \"$0\" " +
                                 arguments + " 2>&1; echo status $?",
                             KELN_CLIENT});
}

TEST_F(PackFixture, TheClientSaysInOneLineWhyItCannotOpenAPackage) {
    const std::string data = " --data " + out.PathOf("data") + " --headless";
    EXPECT_EQ(RunClient("--package " + out.PathOf("none.zip") + data),
              "keln-client: cannot open the package " + out.PathOf("none.zip") + ": no such file\nstatus 1\n");
    out.Write("text.zip", "no archive");
    EXPECT_EQ(RunClient("--package " + out.PathOf("text.zip") + data),
              "keln-client: cannot open the package " + out.PathOf("text.zip") +
                  ": it is no ZIP archive with assets/application.json\nstatus 1\n");
    EXPECT_THAT(RunClient("--package " + out.PathOf("text.zip") + " --headless"),
                testing::MatchesRegex("--package requires --data\n.*status [1-9][0-9]*\n"));
}

TEST_F(PackFixture, TheClientRunsThePackagesFirstSceneWithItsDataFolder) {
    WriteContent();
    ASSERT_THAT(PackPackage(), testing::EndsWith("status 0\n"));
    EXPECT_THAT(
        RunClient("--package " + out.PathOf("app.zip") + " --data " + out.PathOf("data") + " --headless --frames 2"),
        testing::EndsWith("ran 2 frames of the scene \"start\"\nstatus 0\n"));
    // Nothing writes none.pem, so the launch has to end with one line that names it.
    EXPECT_THAT(RunClient("--package " + out.PathOf("app.zip") + " --data " + out.PathOf("data") + " --ca-file " +
                          out.PathOf("none.pem") + " --headless"),
                testing::MatchesRegex("keln-client: [^\n]*none.pem[^\n]*\nstatus 1\n"));
}

}  // namespace
}  // namespace keln::pack
