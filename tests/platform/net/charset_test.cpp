#include "platform/net/charset.h"

#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

TEST(DecodeText, ReadsWhatPythonEncodes) {
    const std::pair<std::string, std::string> cases[] = {{"UTF-8", "Việt 🎮"},       {"iso-8859-1", "café ÿ"},
                                                         {"windows-1258", "đơn ₫"}, {"GBK", "游戏"},
                                                         {"utf-16", "Việt 🎮"},      {"utf-8", ""}};
    for (const auto& [charset, sample] : cases) {
        std::string text;
        for (int copy = 0; copy < 1500; ++copy) text += sample;
        const std::string encoded = support::RunPython(
            "import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode().encode(sys.argv[1]))", text,
            {charset});
        EXPECT_TRUE(DecodeText(AsBytes(encoded), charset) == text) << charset;
    }
}

TEST(DecodeText, ReplacesWhatIsMalformedAndRefusesUnknownNames) {
    EXPECT_EQ(DecodeText(AsBytes("a\xffz\xe1\xbb"), "utf-8"), "a\uFFFDz\uFFFD");
    EXPECT_EQ(DecodeText(AsBytes("a\xa0"), "Shift_JIS"), "a\uFFFD");
    EXPECT_EQ(DecodeText({}, "utf-8"), "");
    for (const char* name : {"", "klingon", "../../tmp/table", "utf-8,swaplfnl"}) {
        EXPECT_THROW(DecodeText(AsBytes("a"), name), ArgumentError) << name;
    }
}

}  // namespace
}  // namespace platform
