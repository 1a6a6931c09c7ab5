/*
 * Plays a login panel in a real window from outside: xdotool sends input to an X server started
 * for the test, and the panel, the clipboard or the picture shows what arrived. The server has to
 * come first, as it sets DISPLAY for the window and for xdotool. While a tool acts or a result is
 * awaited, the test pumps events and runs frames, since the window answers through them.
 */
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "platform/core/error.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/screen.h"
#include "tests/platform/desktop/login_panel.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform::desktop_test {
namespace {

/// A program that runs beside the test, and does not outlive it.
class Child {
public:
    explicit Child(const std::vector<std::string>& command) {
        std::vector<char*> arguments;
        for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        // The argument array is complete before the fork, so the child has little left to do but
        // replace itself.
        id_ = fork();
        if (id_ != 0) return;
        // Covers a test process that dies without running destructors: the kernel then sends the
        // signal. The setting survives execvp.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(arguments[0], arguments.data());
        // Reached when execvp fails. _exit skips the exit handlers and the buffered output that
        // the fork copied from the test.
        _exit(127);
    }
    Child(const Child&) = delete;
    ~Child() {
        // A child that was reaped must not be signalled, since its id may belong to another
        // process by now.
        if (HasEnded()) return;
        kill(id_, SIGTERM);
        waitpid(id_, nullptr, 0);
    }

    // With WNOHANG, waitpid gives 0 while the child runs and its id when it reaps it; `ended_`
    // remembers that for later calls. A failed fork counts as ended and leaves the status at -1,
    // so a check for 0 fails.
    bool HasEnded() { return ended_ = ended_ || id_ < 0 || waitpid(id_, &status_, WNOHANG) == id_; }
    int status() const { return status_; }

private:
    pid_t id_;
    int status_ = -1;
    bool ended_ = false;
};

/// An X server of the test's own, which is the process's display from then on.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0) throw IoError("No pipe");
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                                                 "800x600x24", "-nolisten", "tcp", "-noreset", "-fbdir",
                                                 folder_.path()});
        // With the writing end still open here, the read below would wait for ever if the server
        // died early.
        close(ends[1]);
        std::string display = ":";
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) display += digit;
        close(ends[0]);
        if (display == ":") throw IoError("Xvfb has not started");
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* unwanted : {"SDL_VIDEODRIVER", "XMODIFIERS"}) unsetenv(unwanted);
        support::RunPeer({"xkbcomp", "-w", "0", "-", display}, kKeyboard);
    }

    /// What the server itself shows, counted from its upper left corner. It keeps that as an XWD file.
    Color32 ShownAt(size_t x, size_t y) const {
        const std::string file = folder_.Read("Xvfb_screen0");
        const ByteSpan bytes = AsBytes(file);
        // Fields are big-endian words of four bytes; the lower two suffice for values below 65536.
        const auto field = [&](size_t index) { return size_t{bytes[index * 4 + 2]} << 8 | bytes[index * 4 + 3]; };
        const size_t headerSize = field(0), rowSize = field(12), paletteSize = field(19) * 12;
        // With rows of 3200 bytes, pixel (290, 366) starts 366 * 3200 + 290 * 4 = 1172360 bytes
        // after the palette.
        const ByteSpan pixel = bytes.subspan(headerSize + paletteSize + y * rowSize + x * 4, 4);
        return {pixel[2], pixel[1], pixel[0]};
    }

private:
    /// With keys for "ế" and "ệ". Otherwise xdotool borrows a key for a moment, which a slow frame would miss.
    static constexpr char kKeyboard[] = R"(xkb_keymap {
        xkb_keycodes { include "evdev" };
        xkb_types { include "complete" };
        xkb_compat { include "complete" };
        xkb_symbols { include "pc+us" key <AD11> { [ U1EBF ] }; key <AD12> { [ U1EC7 ] }; };
    };)";

    // Declared before the server, so that the server has ended by the time its folder goes.
    support::TempFolder folder_;
    std::optional<Child> server_;
};

class RealWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { support::StartDrivenPlatform(); }

    RealWindow() {
        // Drops the newline that ends xdotool's output, leaving a window id that can be passed as
        // an argument.
        window.pop_back();
        // With no window manager, nobody else hands out the focus.
        Xdotool({"windowfocus", "--sync", window});
    }

    /// Frames go on meanwhile, as they would while a player acts.
    void Xdotool(std::vector<std::string> command) {
        command.insert(command.begin(), "xdotool");
        Child tool(command);
        ASSERT_TRUE(Eventually([&] { return tool.HasEnded(); }));
        ASSERT_EQ(tool.status(), 0);
    }

    // The panel counts y from the bottom, xdotool from the top: in a window 420 high, a centre at
    // y = 54 is clicked at 366.
    void Click(Rect area, std::string button = "1") {
        Xdotool({"mousemove", "--window", window, std::to_string(RoundToInt(area.center().x)),
                 std::to_string(Screen::height() - RoundToInt(area.center().y)), "click", button});
    }

    // Runs at least one frame, even if the condition holds already. The condition is evaluated
    // again for the result, so it must bear repeated calls.
    bool Eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            desktop.PumpEvents();
            support::RunFrames(1);
        } while (!condition() && std::chrono::steady_clock::now() < deadline);
        return condition();
    }

    // The order of these members matters: the window needs the display, and the search by title
    // needs the window.
    VirtualDisplay display;
    Desktop desktop{{.title = "Panel", .width = LoginPanel::kWidth, .height = LoginPanel::kHeight}};
    LoginPanel panel;
    std::string window = support::RunPeer({"xdotool", "search", "--sync", "--name", "^Panel$"});
};

TEST_F(RealWindow, PlayerClicksTheButtonTypesVietnameseAndScrolls) {
    int clicks = 0;
    panel.button->onClick.AddListener([&] { ++clicks; });
    Click(LoginPanel::kButton);
    EXPECT_TRUE(Eventually([&] { return clicks == 1; }));

    Click(LoginPanel::kField);
    ASSERT_TRUE(Eventually([&] { return panel.field->isFocused(); }));
    Xdotool({"type", "Tiếng Việt"});
    ASSERT_TRUE(Eventually([&] { return panel.field->text() == "Tiếng Việt"; })) << panel.field->text();

    // X reports the wheel as buttons; 5 is one notch down.
    Click(LoginPanel::kList, "5");
    EXPECT_TRUE(Eventually([&] { return panel.list->normalizedPosition().y < 0.9f; }));
    OfferToLookAt(desktop.Screenshot());

    Click(LoginPanel::kField);
    ASSERT_TRUE(Eventually([&] { return panel.field->isFocused(); }));
    Xdotool({"key", "ctrl+a", "ctrl+x"});
    EXPECT_TRUE(Eventually([&] { return panel.field->text().empty(); }));
    EXPECT_EQ(Clipboard::text(), "Tiếng Việt");
    EXPECT_EQ(clicks, 1);
}

TEST_F(RealWindow, PictureAndPointerFollowAResize) {
    Xdotool({"windowmove", window, "0", "0", "windowsize", window, "560", "420"});
    ASSERT_TRUE(Eventually([] { return Screen::size() == Vector2(560, 420); }));
    EXPECT_EQ(desktop.Screenshot().height(), 420);
    EXPECT_TRUE(
        Eventually([&] { return testing::Value(display.ShownAt(290, 420 - 54), LooksLike(LoginPanel::kButtonFace)); }));

    Xdotool({"mousemove", "--window", window, "10", "0"});
    // The pointer is at the centre of its pixel: 10 + 0.5 from the left, and 420 - 0.5 from the
    // bottom.
    EXPECT_TRUE(Eventually([] { return Input::mousePosition() == Vector2(10.5f, 419.5f); }));
}

}  // namespace
}  // namespace platform::desktop_test
