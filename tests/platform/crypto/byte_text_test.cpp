/*
 * Checks Base64 in both directions against the RFC 4648 examples and the openssl command. Decoding
 * is strict: text is accepted in its one canonical form, and anything else gives nullopt.
 */
#include "platform/crypto/byte_text.h"

#include <gtest/gtest.h>

#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"

namespace platform {
namespace {

TEST(Base64, MatchesRfc4648) {
    const char* texts[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    // The index is also the number of bytes of "foobar" encoded, which covers all three padding
    // cases.
    for (size_t size = 0; size < std::size(texts); ++size) {
        const ByteSpan bytes = AsBytes("foobar").first(size);
        EXPECT_EQ(ToBase64(bytes), texts[size]);
        EXPECT_EQ(FromBase64(texts[size]), Bytes(bytes.begin(), bytes.end()));
    }
}

TEST(Base64, AgreesWithTheOpensslCommandOverTheWholeAlphabet) {
    const Bytes bytes = support::NoiseBytes(2000);
    const std::string text = support::RunPeer({"openssl", "base64", "-A"}, AsText(bytes));
    EXPECT_EQ(ToBase64(bytes), text);
    EXPECT_EQ(FromBase64(text), bytes);
}

TEST(Base64, RefusesAnythingItWouldNotWrite) {
    using namespace std::string_view_literals;
    // "Zh==" and "Zm9=" have set bits that decoding would discard; accepting "Zh==" would give "f"
    // two spellings beside "Zg==".
    for (const std::string_view text : {"Zg"sv, "Zg="sv, "Z==="sv, "===="sv, "Zg==Zg=="sv, "Z=g="sv, "Zh=="sv, "Zm9="sv,
                                        "Zm9v\n"sv, "Zm 9"sv, "Zm-_"sv, "Zm9\xff"sv, "Zm9\0"sv}) {
        EXPECT_EQ(FromBase64(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace platform
