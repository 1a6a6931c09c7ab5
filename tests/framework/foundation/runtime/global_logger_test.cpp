#include "framework/foundation/runtime/global_logger.h"

#include <gmock/gmock.h>

#include "framework/foundation/runtime/asset_path.h"
#include "platform/core/error.h"
#include "platform/core/scope_exit.h"
#include "platform/device/device.h"
#include "platform/scene/scene_object.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The empty statement after the call keeps the optimiser from turning it into a jump, which would drop this frame.
[[gnu::noipa]] void ReportBrokenCrate() {
    GlobalLogger::Error("crate broken");
    asm volatile("");
}

[[gnu::noipa]] void OpenCrate() { throw FormatError("bad lid"); }

std::vector<support::LogCapture::Line> ReleaseAndTake() {
    const support::LogCapture log;
    GlobalLogger::Release();
    return log.lines();
}

TEST(GlobalLogger, LinesWaitForReleaseAndComeOutInOrderWithTheirTypes) {
    const support::LogCapture log;
    GlobalLogger::Log("loaded");
    GlobalLogger::Warn("slow");
    ReportBrokenCrate();
    EXPECT_TRUE(log.lines().empty());

    GlobalLogger::Release();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_EQ(lines[0].message, "[GlobalLog]loaded\r\n");
    EXPECT_EQ(lines[1].type, LogType::Warning);
    EXPECT_EQ(lines[1].message, "[GlobalLog]slow\r\n");
    EXPECT_EQ(lines[2].type, LogType::Error);
    EXPECT_THAT(lines[2].message, StartsWith("[GlobalLog]crate broken\r\nkeln:ReportBrokenCrate() (at :0)\n"));

    GlobalLogger::Release();
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(GlobalLogger, ErrorLinesCarryTheFramesOfThePlaceThatLoggedAndNoneOfTheLoggers) {
    ReportBrokenCrate();
    GlobalLogger::Error(true, "from a script");
    GlobalLogger::Warn("no frames");
    const auto lines = ReleaseAndTake();
    ASSERT_EQ(lines.size(), 3u);

    // The platform log's listeners get the frames as the stack, and the test's own frame is among them.
    EXPECT_THAT(lines[0].stack, StartsWith("keln:ReportBrokenCrate() (at :0)\n"));
    EXPECT_THAT(lines[0].stack,
                HasSubstr("keln::GlobalLogger_ErrorLinesCarryTheFramesOfThePlaceThatLoggedAndNoneOfTheLoggers_Test:"
                          "TestBody() (at :0)\n"));
    EXPECT_EQ(lines[0].message, "[GlobalLog]crate broken\r\n" + lines[0].stack);
    EXPECT_THAT(lines[1].message, StartsWith("from a script\r\nkeln::GlobalLogger_"));
    for (const auto& line : lines) {
        EXPECT_THAT(line.message, Not(HasSubstr("GlobalLogger:")));
        // Frames with no name and the C library's start of the process carry nothing.
        EXPECT_THAT(line.message, Not(HasSubstr("<unknown>:<unknown>()")));
        EXPECT_THAT(line.message, Not(HasSubstr("_start")));
    }
    EXPECT_EQ(lines[2].message, "[GlobalLog]no frames\r\n");
    EXPECT_EQ(lines[2].stack, "");
}

TEST(GlobalLogger, AnErrorFromAnExceptionCarriesTheStackOfItsThrow) {
    try {
        OpenCrate();
    } catch (const Error& error) {
        GlobalLogger::Error(error);
        GlobalLogger::Error(true, error);
    }
    GlobalLogger::Error(std::runtime_error("plain"));
    const auto lines = ReleaseAndTake();
    ASSERT_EQ(lines.size(), 3u);

    EXPECT_THAT(lines[0].message, StartsWith("[GlobalLog]bad lid\r\nkeln::OpenCrate\n"));
    EXPECT_THAT(lines[0].message, HasSubstr("\r\nkeln::GlobalLogger_AnErrorFromAnExceptionCarriesTheStackOfItsThrow"));
    EXPECT_THAT(lines[1].message, StartsWith("bad lid\r\nkeln::OpenCrate\n"));
    EXPECT_THAT(lines[2].message, StartsWith("[GlobalLog]plain\r\nkeln::GlobalLogger_"));
    for (const auto& line : lines) {
        EXPECT_THAT(line.message, Not(HasSubstr("<unknown>\n")));
        EXPECT_THAT(line.message, Not(HasSubstr("_start")));
    }
}

class Unnamed : public Error {
public:
    Unnamed() : Error("") {}
    std::string StackText() const override { return "at the lid"; }
};

TEST(GlobalLogger, OnlyALineWithNeitherMessageNorStackTextIsDropped) {
    GlobalLogger::Log("");
    GlobalLogger::Warn(true, "");
    GlobalLogger::Error(std::string_view());
    GlobalLogger::Error(std::runtime_error(""));
    GlobalLogger::Log(true, "script line");
    GlobalLogger::Error(Unnamed());
    const auto lines = ReleaseAndTake();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "script line\r\n");
    EXPECT_THAT(lines[1].message, StartsWith("[GlobalLog]at the lid\r\nkeln::GlobalLogger_"));
}

TEST(GlobalLogger, TheContextReachesThePlatformLog) {
    const Ref<SceneObject> crate = SceneObject::Create("crate");
    GlobalLogger::Warn("dented", crate);
    testing::internal::CaptureStderr();
    GlobalLogger::Release();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("[GlobalLog]dented [" + crate->ToString() + "]"));
}

TEST(GlobalLogger, ALineThatAListenerLogsWhileReleasePrintsWaitsForTheNextRelease) {
    int heard = 0;
    const Log::Listener echo = [&](std::string_view, std::string_view, LogType) {
        if (++heard < 10) GlobalLogger::Log("echo");
    };
    Log::AddListener(echo);
    GlobalLogger::Log("first");
    GlobalLogger::Release();
    EXPECT_EQ(heard, 1);
    GlobalLogger::Release();
    EXPECT_EQ(heard, 2);
    Log::RemoveListener(echo);
}

TEST(GlobalLogger, AFaultOnTheMainThreadIsPrintedAfterEverythingQueuedBeforeIt) {
    GlobalLogger::Release();
    const support::LogCapture log;
    GlobalLogger::Log(true, "print from a script");
    ReportBrokenCrate();
    GlobalLogger::Warn("after the cause");
    // What a start-up step throws once the cause is queued, and what stops the process.
    Log::Exception(FormatError("Assembly [hotfix] from buffer fail"));

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].message, "print from a script\r\n");
    EXPECT_THAT(lines[1].message, StartsWith("[GlobalLog]crate broken\r\n"));
    EXPECT_EQ(lines[2].message, "[GlobalLog]after the cause\r\n");
    EXPECT_EQ(lines[3].type, LogType::Exception);
    EXPECT_EQ(lines[3].message, "Assembly [hotfix] from buffer fail");
    GlobalLogger::Release();
    EXPECT_EQ(log.lines().size(), 4u) << "nothing is printed twice";

    // Plain lines do not hurry the queue.
    GlobalLogger::Log("waits");
    Log::Info("plain");
    Log::Warning("warned");
    EXPECT_EQ(log.lines().size(), 6u);
    GlobalLogger::Release();
    EXPECT_EQ(log.lines().back().message, "[GlobalLog]waits\r\n");
}

TEST(GlobalLogger, QueuedErrorsKeepTheirOrderThoughEachIsAFault) {
    GlobalLogger::Release();
    ReportBrokenCrate();
    GlobalLogger::Log("then this");
    GlobalLogger::Error("and the last");
    const auto lines = ReleaseAndTake();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].message, StartsWith("[GlobalLog]crate broken"));
    EXPECT_EQ(lines[1].message, "[GlobalLog]then this\r\n");
    EXPECT_THAT(lines[2].message, StartsWith("[GlobalLog]and the last"));
}

TEST(GlobalLogger, DebugInfoBypassesTheQueueAndAnEmptyCallbackSilencesIt) {
    const support::LogCapture log;
    // The callback is the process's, and this one captures the test's frame.
    const ScopeExit restored([previous = GlobalLogger::debugInfoCb()] { GlobalLogger::setDebugInfoCb(previous); });
    GlobalLogger::DebugInfo("at once");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Log);
    EXPECT_EQ(log.lines()[0].message, "at once");

    std::vector<std::string> heard;
    const Ref<SceneObject> crate = SceneObject::Create("crate");
    GlobalLogger::setDebugInfoCb([&](std::string_view message, Ref<Object> context) {
        heard.push_back(std::string(message) + (context ? "+" + context->name() : ""));
    });
    GlobalLogger::DebugInfo("one");
    GlobalLogger::DebugInfo("two", crate);
    EXPECT_THAT(heard, ElementsAre("one", "two+crate"));

    GlobalLogger::setDebugInfoCb(nullptr);
    EXPECT_NO_THROW(GlobalLogger::DebugInfo("none"));
    GlobalLogger::Release();
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(GlobalLogger, AppendIndentRepeatsATabOrAText) {
    std::string text = "x";
    GlobalLogger::AppendIndent(text, 3);
    GlobalLogger::AppendIndent(text, 0);
    GlobalLogger::AppendIndent(text, -2, "..");
    GlobalLogger::AppendIndent(text, 2, "- ");
    EXPECT_EQ(text, "x\t\t\t- - ");
}

TEST(AssetsPath, TurnsBackslashesToSlashesAndTheDataFolderToAssets) {
    struct Case {
        std::string_view path, dataPath, expected;
    };
    for (const Case& c : {
             Case{"", "/app", ""},
             Case{"C:\\game\\Assets\\Code\\a.cs", "C:/game/Assets", "Assets/Code/a.cs"},
             Case{"/app/x/app/y", "/app", "Assets/xAssets/y"},
             Case{"/app/x", "", "/app/x"},
             Case{"/other/x", "/app", "/other/x"},
         }) {
        EXPECT_EQ(ToAssetsPath(c.path, c.dataPath), c.expected) << c.path;
    }
}

}  // namespace
}  // namespace keln
