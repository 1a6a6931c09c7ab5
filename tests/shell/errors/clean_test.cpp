/*
 * Pins down the text rules of error reporting: what a message looks like after cutting and
 * redaction, which text a fingerprint hashes, and how an id becomes part of a file name. The
 * functions are called directly on literal input, with no log booted. Fingerprints are compared
 * with hashes that Python computes from the same keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "shell/errors/client_error_log.h"
#include "shell/errors/report_queue.h"
#include "tests/support/peer.h"

namespace keln {
namespace {

struct CleanCase {
    std::string text;
    // Counted in UTF-16 units, not bytes. A negative limit gives the bare mark "[redacted]".
    int max;
    std::string expected;
};

TEST(ClientErrorLogClean, CutsThenRedactsSecrets) {
    // Two emoji are four units, so a limit of 3 keeps one whole emoji and not one and a half.
    // Cutting "a secret" at 5 leaves "a sec", which no longer holds the secret word and so passes.
    // The literal with \xFF is split because the b after it would otherwise be read as another hex
    // digit.
    const std::vector<CleanCase> cases = {
        // Lines that name a secret as a word of their own, in any letter case, go whole.
        {"Password changed", 1024, "[redacted sensitive line]"},
        {"bad TOKEN: 12", 1024, "[redacted sensitive line]"},
        {"Mật khẩu password sai", 1024, "[redacted sensitive line]"},
        {"cookie", 1024, "[redacted sensitive line]"},
        // Inside a word, "_" and accented letters included, the names are not words.
        {"mypassword=1 user_password x épassword tokens", 1024, "mypassword=1 user_password x épassword tokens"},
        // Values after a key's name are hidden, the name kept.
        {"api_key = abc123, next", 1024, "api_key=[redacted], next"},
        {"API-KEY:xyz;apikey=1 pwd=2", 1024, "API-KEY=[redacted];apikey=[redacted] pwd=[redacted]"},
        {R"({"access_token":"abc"})", 1024, R"({"access_token=[redacted])"},
        {R"({"refresh_token": "abc", "n": 1})", 1024, R"({"refresh_token=[redacted], "n": 1})"},
        {"Session-Key=k\u3000then", 1024, "Session-Key=[redacted]\u3000then"},
        {"session_key= ;pwd", 1024, "session_key= ;pwd"},
        // Addresses lose their credentials, then their queries and fragments.
        {"fetch https://user:pw@host/x?y=1 failed", 1024, "fetch [redacted credential URL] failed"},
        {"GET https://cdn.example/a/b?sig=abc#frag done", 1024, "GET https://cdn.example/a/b done"},
        {"see http://h/p#top and http://h/q", 1024, "see http://h/p and http://h/q"},
        {"https://@host/?", 1024, "https://@host/"},
        // The cut comes first and counts UTF-16 units, never splitting a pair; what it leaves is then redacted.
        {"abcdef", 3, "abc"},
        {"\U0001F600\U0001F600", 3, "\U0001F600"},
        {"a secret", 5, "a sec"},
        {"https://u:p@h", 13, "[redacted credential URL]"},
        {"", 10, ""},
        {"text", -1, "[redacted]"},
        // Malformed UTF-8 comes out repaired.
        {"a\xFF"
         "b",
         10, "a\uFFFDb"},
    };
    for (const CleanCase& test : cases) {
        EXPECT_EQ(ClientErrorLog::Clean(test.text, test.max), test.expected) << test.text << " / " << test.max;
    }
}

// A long address is where recursive matchers run out of stack.
TEST(ClientErrorLogClean, ALongAddressNeedsLittleStack) {
    // Lives on the test's stack and is lent to the thread by pointer, so the join must come before
    // it is read or goes out of scope.
    struct Work {
        std::string text = "get https://host/" + std::string(8188, 'a') + "?q=" + std::string(8188, 'b') + " end";
        std::string result;
    } work;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // With 16376 filler characters in the address, a matcher that used more than about 16 bytes of
    // stack for each would overflow 256 KiB.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      auto& run = *static_cast<Work*>(argument);
                      // The limit of 1048576 is far above the 16400 characters of the text, so
                      // nothing is cut and the whole address is matched.
                      run.result = ClientErrorLog::Clean(run.text, 1 << 20);
                      return nullptr;
                  },
                  &work),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(work.result, "get https://host/" + std::string(8188, 'a') + " end");
}

TEST(ClientErrorLogClean, FingerprintHashesTypeTrimmedStackLinesOrTheMessage) {
    std::string stack;
    // The key in Python has frame0 to frame7 without the blanks and carriage returns: the hash
    // takes eight lines at most, each trimmed.
    for (int line = 0; line < 10; ++line) stack += "  frame" + std::to_string(line) + " \r\n";
    // With a stack, the key is the type and then the lines, each ended by a newline, and the
    // message plays no part. Without one, it is the type, an empty line and the message.
    const std::string hashes = support::RunPython(R"(
import hashlib
keys = ["Error\n" + "".join("frame%d\n" % line for line in range(8)),
        "startup_stall\n\nPrevious launch did not reach login UI",
        "Exception\n\nboom"]
for key in keys:
    print(hashlib.sha256(key.encode()).hexdigest())
)");
    // Python's print ends each hash with a newline, hence the three added here.
    EXPECT_EQ(ClientErrorLog::Fingerprint("Error", stack, "ignored") + "\n" +
                  ClientErrorLog::Fingerprint("startup_stall", "", "Previous launch did not reach login UI") + "\n" +
                  ClientErrorLog::Fingerprint("Exception", "", "boom") + "\n",
              hashes);
}

TEST(ClientErrorLogClean, SafeIdsLeaveNoPathInAFileName) {
    // The explicit length of 7 keeps the text after the zero byte, where a plain literal would
    // end. Replacement counts UTF-16 units: the accented letter gives one underscore and the emoji
    // two.
    const std::vector<std::pair<std::string, std::string>> cases = {{"0a-Z_9", "0a-Z_9"},
                                                                    {"../x/y", "___x_y"},
                                                                    {std::string("a b\\c\0d", 7), "a_b_c_d"},
                                                                    {"é\U0001F600", "___"},
                                                                    {"", "unknown"}};
    for (const auto& [id, expected] : cases) EXPECT_EQ(ReportQueue::SafeId(id), expected) << id;
}

}  // namespace
}  // namespace keln
