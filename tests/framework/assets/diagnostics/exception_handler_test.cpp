/*
 * Checks how logged errors are queued and flushed a frame later, either to a text file named after
 * the hour or to a Lua function, and how a callback or listener receives them instead. The clock
 * is driven to a fixed second so that times and file names can be written out in full. The scene
 * retriever, the hotfix callback and the listeners are static, so a test that sets one takes it
 * away again before its captured locals go.
 */
#include "framework/assets/diagnostics/exception_handler.h"

#include <gmock/gmock.h>

#include "framework/assets/lang/lang_host.h"
#include "framework/foundation/runtime/file_tools.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/scene/scene_object.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"
#include "tests/framework/assets/lang/lang_fakes.h"
#include "tests/framework/assets/process_folders.h"
#include "tests/support/driven_frames.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ExceptionHandlerTest : public testing::Test {
protected:
    ExceptionHandlerTest() {
        support::StartDrivenPlatform();
        Clock::Drive(1'700'000'000);  // 2023-11-14 22:13:20
        FileTools::Start();
        LangHost::Install(host);
    }
    // The handlers go first, while the language host is still installed.
    ~ExceptionHandlerTest() override {
        // A handler listens to the log for as long as it lives.
        for (const Ref<SceneObject>& object : objects) {
            if (object) DestroyImmediate(Ref<Object>(object));
        }
        LangHost::Install(nullptr);
    }

    // The object is inactive while the component is added, so the storage is already set when
    // activation starts the capture. The object is kept in `objects` for the destructor to
    // destroy.
    Ref<ExceptionHandler_Dll> Capture(int32_t storage = ExceptionHandler_Dll::File) {
        const Ref<SceneObject> object = objects.emplace_back(SceneObject::Create("errors"));
        object->SetActive(false);
        const auto handler = object->AddComponent<ExceptionHandler_Dll>();
        handler->logStorage = storage;
        object->SetActive(true);
        return handler;
    }

    // The default is the hour the clock is driven to in the constructor; a test that moves the
    // clock has to name its own.
    std::string LogFile(std::string_view hour = "2023_11_14 22") {
        return folder.Read("runTime/error/" + std::string(hour) + ".log");
    }

    const support::TempFolder& folder = PersistentFolder();
    std::shared_ptr<FakeLangHost> host = std::make_shared<FakeLangHost>();
    std::vector<Ref<SceneObject>> objects;
};

TEST_F(ExceptionHandlerTest, ErrorsAssertionsAndExceptionsAreWrittenAFrameLater) {
    const auto handler = Capture();
    // An ignored text matches anywhere in the message, so "some noise here" is dropped.
    handler->ignores = {"noise"};
    Log::Write(LogType::Error, "broken door", "Door.Open");
    Log::Write(LogType::Assert, "no hinge", "");
    Log::Write(LogType::Warning, "only a warning", "");
    Log::Write(LogType::Log, "hello", "");
    Log::Write(LogType::Error, "some noise here", "");
    // An entry without a message is dropped even though it has a stack trace.
    Log::Write(LogType::Error, "", "no message");
    Log::Write(LogType::Exception, "thrown", "a\nb");
    EXPECT_THAT(folder.Files(), IsEmpty());

    support::RunFrames(1);
    // Of seven lines three are left, in the order they were logged: the warning, the plain log,
    // the ignored text and the empty message are missing.
    EXPECT_EQ(LogFile(),
              "[time]: 11/14/2023 22:13:20\n[type]: 2\n[message]: broken door\n[scene]: <no scene info>\n"
              "[stack trace]: Door.Open\n-------------------------------------\n"
              "[time]: 11/14/2023 22:13:20\n[type]: 3\n[message]: no hinge\n[scene]: <no scene info>\n"
              "[stack trace]: \n-------------------------------------\n"
              "[time]: 11/14/2023 22:13:20\n[type]: 4\n[message]: thrown\n[scene]: <no scene info>\n"
              "[stack trace]: a\nb\n-------------------------------------\n");
}

TEST_F(ExceptionHandlerTest, AnEntryIsRecordedAHundredTimesPerScene) {
    Capture();
    std::string scene = "town";
    ExceptionHandler_Dll::setSceneInfoRetriever([&scene] { return scene; });
    // The scene is taken when the entry is logged, so these 150 belong to "town" although the
    // flush comes after the change to "castle".
    for (int i = 0; i < 150; ++i) Log::Write(LogType::Error, "again", "s");
    scene = "castle";
    Log::Write(LogType::Error, "again", "s");
    support::RunFrames(1);
    // The limit carries over a flush: "castle" already has one entry, so 99 of these are recorded
    // and 51 dropped.
    for (int i = 0; i < 150; ++i) Log::Write(LogType::Error, "again", "s");
    support::RunFrames(1);
    const std::string text = LogFile();
    size_t town = 0, castle = 0;
    // "[scene]: town" is 13 characters long; whatever else follows the mark is counted as
    // "castle".
    for (size_t at = text.find("[scene]: "); at != std::string::npos; at = text.find("[scene]: ", at + 1)) {
        (text.compare(at, 13, "[scene]: town") == 0 ? town : castle) += 1;
    }
    EXPECT_EQ(town, 100u);
    EXPECT_EQ(castle, 100u);
    // The retriever refers to the local `scene`, so it must be gone before this test returns.
    ExceptionHandler_Dll::setSceneInfoRetriever({});
}

TEST_F(ExceptionHandlerTest, TheHourOfTheFlushNamesTheFile) {
    Clock::Drive(1'700'002'799);  // 22:59:59
    Capture();
    Log::Write(LogType::Error, "late", "");
    // The two-second frame moves the flush to 23:00:01. The file takes that hour, while the entry
    // keeps the time at which it was logged.
    support::RunFrames(1, 2.0);
    EXPECT_THAT(LogFile("2023_11_14 23"), testing::HasSubstr("[time]: 11/14/2023 22:59:59\n"));
}

TEST_F(ExceptionHandlerTest, AHotfixCallbackTakesEntriesOver) {
    const auto handler = Capture();
    std::vector<std::string> taken;
    ExceptionHandler_Dll::setHotfixCallback([&taken](std::string condition, std::string trackBack, LogType type) {
        taken.push_back(condition + "|" + trackBack + "|" + std::string(ToString(type)));
    });
    Log::Write(LogType::Error, "taken", "t");
    Log::Write(LogType::Warning, "not taken", "t");
    support::RunFrames(2);
    // Disabling flushes what is still queued, so the empty folder below shows that the entries
    // were not also kept for the file.
    handler->sceneObject()->SetActive(false);
    EXPECT_THAT(taken, ElementsAre(testing::StartsWith("taken|t|")));
    EXPECT_THAT(folder.Files(), IsEmpty());
    ExceptionHandler_Dll::setHotfixCallback({});
}

// Putting the module in `package.preload` lets `require` find it without a file. Each record
// becomes one string, message/type/scene/stack/time, with the type as a number and the time in
// milliseconds.
constexpr std::string_view kErrorCenter = R"(
package.preload.error_center = function()
    local m = { logs = {} }
    function m.push_log(list)
        for _, r in ipairs(list) do
            m.logs[#m.logs + 1] = string.format("%s/%d/%s/%s/%d", r.message, r.type, r.scene, r.stackTrace, r.time)
        end
    end
    return m
end)";

TEST_F(ExceptionHandlerTest, TheLuaCentreGetsRecordsAndNoFileIsWritten) {
    host->lua = LuaState::Create();
    const auto handler = Capture(ExceptionHandler_Dll::Lua);
    // With no module to take it, the entry leaves the queue and is lost; it does not turn up in
    // the centre's list after the module is added.
    Log::Write(LogType::Error, "nobody listens", "");
    support::RunFrames(1);
    EXPECT_EQ(handler->queued(), 0u);

    host->lua->Run(kErrorCenter);
    Log::Write(LogType::Exception, "to lua", "st");
    // One frame has passed since the clock's start when this entry is logged, hence the 15
    // milliseconds in its time; the entry after the reload is logged two frames in and shows 31.
    support::RunFrames(1);
    EXPECT_EQ(host->lua->Run<std::string>("return table.concat(require('error_center').logs, ';')"),
              "to lua/4/<no scene info>/st/1700000000015");

    // A reloaded state gets its own module's function.
    host->lua->Close();
    host->lua = LuaState::Create();
    host->lua->Run(kErrorCenter);
    Log::Write(LogType::Assert, "after reload", "");
    support::RunFrames(1);
    EXPECT_EQ(host->lua->Run<std::string>("return table.concat(require('error_center').logs, ';')"),
              "after reload/3/<no scene info>//1700000000031");
    EXPECT_THAT(folder.Files(), IsEmpty());
}

TEST_F(ExceptionHandlerTest, NothingIsCapturedWithStorageOff) {
    const auto handler = Capture(0);
    Log::Write(LogType::Error, "off", "");
    // No frame has run yet, so the entry was turned away when it was logged and not at a flush.
    EXPECT_EQ(handler->queued(), 0u);
}

TEST_F(ExceptionHandlerTest, ListenersRunOncePerLine) {
    std::vector<std::string> lines;
    const ExceptionHandler_Dll::LogCallback listener = [&lines](std::string_view content, std::string_view stack,
                                                                LogType) {
        lines.push_back(std::string(content) + "|" + std::string(stack));
    };
    ExceptionHandler_Dll::logCallback().AddListener(listener);
    // Adding the same listener twice keeps one entry, so it hears the line once and a single
    // removal silences it.
    ExceptionHandler_Dll::logCallback().AddListener(listener);
    ExceptionHandler_Dll::InvokeLog("from the bridge", "", LogType::Error);
    ExceptionHandler_Dll::logCallback().RemoveListener(listener);
    ExceptionHandler_Dll::InvokeLog("unheard", "", LogType::Error);
    EXPECT_THAT(lines, ElementsAre("from the bridge|"));
}

}  // namespace
}  // namespace keln
