/*
 * Tests calls between C++ and Java on a real virtual machine. The fixture starts the Java host and
 * then looks up a test class, whose static methods the tests call by name. They check that values
 * survive the crossing, that Java exceptions arrive as AndroidError, and that threads and messages
 * follow their rules.
 */
#include <gmock/gmock.h>

#include "platform/android/jni/java_scope.h"
#include "platform/android/jni/jni_host.h"
#include "platform/device/device.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/java_machine.h"
#include "tests/support/message_receiver.h"

/// The virtual machine never frees its own state. References that we leak are caught by its small heap instead.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace platform {
namespace {

using namespace std::string_literals;
using support::ErrorOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The host must run before the class is looked up, as the lookup goes through it.
AndroidClass StartHost() {
    support::StartJavaHost(KELN_TEST_HOST_JAR);
    return AndroidClass("test.TestBridge");
}

class Jni : public testing::Test {
protected:
    const AndroidClass bridge = StartHost();
};

TEST_F(Jni, ValuesCrossBothWaysUnchanged) {
    // 2^53 + 1 has no exact double, so it would change if integers travelled as floating point.
    // The text holds a zero byte and a character beyond 16 bits.
    const AndroidValue values[] = {true,   false, -7, int64_t{1} << 53 | 1, 0.1, "", "a\0 Việt 🎮"s, Bytes{0, 128, 255},
                                   Bytes()};
    for (const AndroidValue& value : values) EXPECT_EQ(bridge.Call("echo", {value}), value);
    // Java counts UTF-16 units: two for the emoji and one for the letter make 3.
    EXPECT_EQ(bridge.Call("describe", {"🎮ệ", 4, true}), AndroidValue("3 1f3ae 4 true"));
    EXPECT_EQ(bridge.Call("nothing"), AndroidValue());
    EXPECT_EQ(bridge.Call("list"), AndroidValue("[1, 2]"));
}

TEST_F(Jni, JavaFailuresBecomeErrorsAndLeaveJavaUsable) {
    EXPECT_EQ(ErrorOf([&] { bridge.Call("fail", {"hết pin"}); }), "java.lang.IllegalStateException: hết pin");
    EXPECT_EQ(ErrorOf([] { AndroidClass("test.Missing"); }), "java.lang.ClassNotFoundException: test.Missing");
    EXPECT_THAT(ErrorOf([&] { bridge.Call("fail", {1}); }), StartsWith("java.lang.NoSuchMethodException"));
    EXPECT_THROW(bridge.Call("notStatic"), AndroidError);
    EXPECT_THROW(bridge.Call("echo", {AndroidValue()}), AndroidError);
    EXPECT_EQ(bridge.Call("echo", {1}), AndroidValue(1));
}

TEST_F(Jni, ReleasesWhatACallObtained) {
    // The calls obtain 100 MiB in total, more than the small heap holds if references leak.
    for (int call = 0; call < 100; ++call) ASSERT_EQ(std::get<Bytes>(bridge.Call("megabyte")).size(), 1u << 20);
}

TEST_F(Jni, ReadsTheVersionCodeOfTheInstalledPackage) {
    Device::SetApplication("com.other", "1.0");
    EXPECT_THROW(Android::host()->versionCode(), AndroidError);
    Device::SetApplication("com.wexo.zu", "1.0");
    EXPECT_EQ(Android::host()->versionCode(), 1035);
}

TEST_F(Jni, ASecondThreadCallsWhileItIsAttached) {
    // False means that the thread was attached already.
    EXPECT_FALSE(Android::host()->AttachThread());
    Thread("worker", [&](std::stop_token) {
        EXPECT_THROW(bridge.Call("threadName"), AndroidError);
        EXPECT_TRUE(Android::host()->AttachThread());
        EXPECT_FALSE(Android::host()->AttachThread());
        EXPECT_NO_THROW(EXPECT_EQ(AndroidClass("test.TestBridge").Call("threadName"), AndroidValue("worker")));
        Android::host()->DetachThread();
        EXPECT_THROW(bridge.Call("threadName"), AndroidError);
    }).Join();
}

TEST_F(Jni, AMessageFromAJavaThreadArrivesOnTheMainThread) {
    support::StartDrivenPlatform();
    const auto receiver = support::MessageReceiver::Named("Cầu");
    bridge.Call("replyFromAnotherThread", {"Cầu", R"({"text":"🎮"})"});
    // The reply waits for a frame, even if the Java thread has already sent it.
    EXPECT_THAT(receiver->texts, IsEmpty());
    support::RunFrames(1);
    EXPECT_THAT(receiver->texts, ElementsAre(R"({"text":"🎮"})"));
}

}  // namespace
}  // namespace platform
