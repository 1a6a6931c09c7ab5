#include "framework/foundation/resources/resource_cipher.h"

#include <gmock/gmock.h>

#include "build_settings.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/deflate.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"
#include "tests/support/error_of.h"
#include "tests/support/peer.h"
#include "tests/support/sample_bytes.h"

namespace keln {
namespace {

using namespace ResourceCipher;
using support::ErrorOf;
using support::NoiseBytes;

constexpr char kFormat[] = "Invalid protected resource format";
constexpr char kKeyId[] = "Unsupported resource key identifier";
constexpr char kAuthentication[] = "Protected resource authentication failed";

std::string Hex(ByteSpan bytes) { return ToHex(bytes); }
std::string Text(ByteSpan bytes) { return std::string(AsText(bytes)); }
Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string EncryptionKeyHex() { return Hex(Derive(settings::kResourceEncryptionLabel).bytes()); }
std::string AuthenticationKeyHex() { return Hex(Derive(settings::kResourceAuthenticationLabel).bytes()); }

/// Signs a container's bytes but the tag anew, as a writer with the right key would.
void Resign(Bytes& container) {
    const SecretKey key = Derive(settings::kResourceAuthenticationLabel);
    const Sha256Digest tag = HmacSha256(key.bytes(), {ByteSpan(container).first(container.size() - kTagSize)});
    std::ranges::copy(tag, container.end() - kTagSize);
}

TEST(ResourceCipher, ContainerHasTheMagicTheKeyIdAndWholeBlocks) {
    for (const size_t size : {0, 1, 15, 16, 17, 4096}) {
        const Bytes plain = NoiseBytes(size, size + 1);
        const Bytes container = Protect(plain);
        EXPECT_EQ(container.size(), 16 * (size / 16 + 1) + 60) << size;
        EXPECT_EQ(Text(ByteSpan(container).first(8)), "ZURSC001");
        EXPECT_TRUE(std::ranges::equal(ByteSpan(container).subspan(8, 4), ResourceKey::Id()));
        EXPECT_TRUE(IsProtected(container));
        EXPECT_EQ(Unprotect(container), plain) << size;
    }
}

TEST(ResourceCipher, EveryContainerHasItsOwnIv) {
    const Bytes plain = FromText("the same words twice");
    const Bytes first = Protect(plain);
    const Bytes second = Protect(plain);
    for (const auto& [at, size] : {std::pair{12, 16}, {28, 32}, {60, 32}}) {
        EXPECT_NE(Hex(ByteSpan(first).subspan(at, size)), Hex(ByteSpan(second).subspan(at, size))) << at;
    }
}

TEST(ResourceCipher, MagicIsNeededAndEnoughToCountAsProtected) {
    EXPECT_FALSE(IsProtected({}));
    EXPECT_FALSE(IsProtected(AsBytes("ZURSC00")));
    EXPECT_FALSE(IsProtected(AsBytes("zURSC001")));
    EXPECT_TRUE(IsProtected(AsBytes("ZURSC001")));
}

TEST(ResourceCipher, MalformedContainersAreRefusedBeforeAnyKeyIsUsed) {
    const std::string magic = "ZURSC001";
    const std::string good(AsText(Protect(FromText("x"))));
    struct Case {
        std::string data;
        const char* error;
    } cases[] = {
        {"", kFormat},
        {"ZURSC00", kFormat},
        {magic + std::string(67, '\0'), kFormat},
        {magic + std::string(69, '\0'), kFormat},
        {magic + std::string(83, '\0'), kFormat},
        {"[" + good.substr(1), kFormat},
        {good.substr(0, 11) + char(good[11] ^ 1) + good.substr(12), kKeyId},
        {good.substr(0, 8) + char(good[8] ^ 0x80) + good.substr(9), kKeyId},
    };
    for (const Case& each : cases) EXPECT_EQ(ErrorOf([&] { Unprotect(AsBytes(each.data)); }), each.error) << each.data;
}

TEST(ResourceCipher, EveryFlippedBitAndEveryCutIsCaught) {
    const Bytes container = Protect(NoiseBytes(20));
    ASSERT_EQ(container.size(), 92);
    for (size_t bit = 0; bit < container.size() * 8; ++bit) {
        Bytes spoilt = container;
        spoilt[bit / 8] ^= static_cast<uint8_t>(1 << bit % 8);
        const char* expected = bit < 64 ? kFormat : bit < 96 ? kKeyId : kAuthentication;
        ASSERT_EQ(ErrorOf([&] { Unprotect(spoilt); }), expected) << bit;
    }
    for (size_t size = 0; size < container.size(); ++size) {
        const char* expected = size >= 76 && size % 16 == 12 ? kAuthentication : kFormat;
        ASSERT_EQ(ErrorOf([&] { Unprotect(ByteSpan(container).first(size)); }), expected) << size;
    }
}

TEST(ResourceCipher, BadPaddingUnderAGoodTagIsTheCiphersError) {
    // One block of zeros, decrypted with the IV, is a block whose last byte is no padding.
    Bytes container = Protect(Bytes(16, 0));
    container.erase(container.end() - kTagSize - 16, container.end() - kTagSize);
    Resign(container);
    EXPECT_EQ(ErrorOf([&] { Unprotect(container); }), "The AES padding is invalid");
}

TEST(ResourceKey, KeyAndIdentifierAreTheBuildSettings) {
    const SecretKey key = ResourceKey::Get();
    for (size_t at = 0; at < SecretKey::kSize; ++at) {
        EXPECT_EQ(key.bytes()[at], settings::kResourceKeyTableA[at] ^ settings::kResourceKeyTableB[at]) << at;
    }
    EXPECT_TRUE(std::ranges::equal(ResourceKey::Id(), settings::kResourceKeyId));
    SecretKey moved = ResourceKey::Get();
    const SecretKey taken = std::move(moved);
    EXPECT_TRUE(std::ranges::equal(taken.bytes(), key.bytes()));
    EXPECT_TRUE(std::ranges::all_of(moved.bytes(), [](uint8_t byte) { return byte == 0; })) << "a move wipes";
}

TEST(ResourceCipher, SubKeysAreTheMasterKeysHmacOfTheirLabels) {
    const std::string master = Hex(ResourceKey::Get().bytes());
    for (const char* label : {settings::kResourceEncryptionLabel, settings::kResourceAuthenticationLabel}) {
        const std::string mac = support::RunPeer(
            {"openssl", "dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + master, "-binary"}, label);
        EXPECT_EQ(Hex(AsBytes(mac)), Hex(Derive(label).bytes())) << label;
    }
    EXPECT_NE(EncryptionKeyHex(), AuthenticationKeyHex());
    EXPECT_NE(master, EncryptionKeyHex());
}

TEST(ResourceCipher, ContainerMadeWithOpensslOpensHere) {
    const Bytes plain = NoiseBytes(1000, 7);
    Bytes iv(16);
    FillSecureRandom(iv);
    const std::string cipher =
        support::RunPeer({"openssl", "enc", "-aes-256-cbc", "-K", EncryptionKeyHex(), "-iv", Hex(iv)}, AsText(plain));
    const std::array<uint8_t, 4>& id = ResourceKey::Id();
    const std::string signedPart = "ZURSC001" + std::string(id.begin(), id.end()) + Text(iv) + cipher;
    const std::string tag = support::RunPeer(
        {"openssl", "dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + AuthenticationKeyHex(), "-binary"},
        signedPart);
    EXPECT_EQ(Unprotect(AsBytes(signedPart + tag)), plain);
}

TEST(ResourceCipher, ContainerMadeHereOpensWithOpenssl) {
    const Bytes plain = NoiseBytes(1000, 8);
    const Bytes container = Protect(plain);
    const ByteSpan whole(container);
    const std::string tag = support::RunPeer(
        {"openssl", "dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + AuthenticationKeyHex(), "-binary"},
        AsText(whole.first(whole.size() - 32)));
    EXPECT_EQ(Hex(AsBytes(tag)), Hex(whole.last(32)));
    const std::string opened = support::RunPeer(
        {"openssl", "enc", "-d", "-aes-256-cbc", "-K", EncryptionKeyHex(), "-iv", Hex(whole.subspan(12, 16))},
        AsText(whole.subspan(28, whole.size() - 60)));
    EXPECT_EQ(opened, Text(plain));
}

TEST(ResourceCipher, LanguageDataPassesPlainInputInTheSameStorage) {
    Bytes plain = FromText("hello=xin chào");
    const uint8_t* storage = plain.data();
    const Bytes same = DecodeLanguage(std::move(plain));
    EXPECT_EQ(same.data(), storage);
    EXPECT_EQ(DecodeLanguage(Protect(same)), same);
    EXPECT_EQ(ErrorOf([] { DecodeLanguage(FromText("ZURSC001 and no more")); }), kFormat);
}

TEST(ResourceCipher, LuaTextIsDeflatedProtectedAndBase64) {
    const std::string source = "-- Tiếng Việt\nreturn { power = 42 }\n";
    const std::string payload = EncodeLua(source);
    const std::optional<Bytes> container = FromBase64(payload);
    ASSERT_TRUE(container);
    const Bytes packed = Unprotect(*container);
    const std::string inflated = support::RunPython(
        "import sys, zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read(), -15))", AsText(packed));
    EXPECT_EQ(inflated, source);
    EXPECT_EQ(DecodeLua(payload), source);
    EXPECT_EQ(DecodeLua(EncodeLua("")), "");
}

TEST(ResourceCipher, LuaTextReadsBase64BrokenIntoLines) {
    const std::string source = std::string(200, 'x') + "\nreturn 1\n";
    const Bytes container = Protect(Deflate(AsBytes(source)));
    // openssl breaks its Base64 every 64 digits and ends it with a newline.
    const std::string lines = support::RunPeer({"openssl", "base64"}, AsText(container));
    ASSERT_GT(std::ranges::count(lines, '\n'), 1);
    EXPECT_EQ(DecodeLua(lines), source);
    const std::string payload = ToBase64(container);
    const std::string spaced = "  " + payload.substr(0, 10) + "\r\n\t" + payload.substr(10) + "\r\n";
    EXPECT_EQ(DecodeLua(spaced), source);
}

TEST(ResourceCipher, LuaTextThatIsNoBase64OrNoUtf8IsRefused) {
    for (const char* text : {"not base64!", "QUJD\nRA", "QU\x01JD", "QUJD\n=="}) {
        EXPECT_EQ(ErrorOf([&] { DecodeLua(text); }), "A protected Lua text is not Base64") << text;
    }
    EXPECT_EQ(ErrorOf([] { DecodeLua(ToBase64(AsBytes("ZURSC001"))); }), kFormat);
    const std::string broken = ToBase64(Protect(Deflate(AsBytes("caf\xc3"))));
    EXPECT_EQ(ErrorOf([&] { DecodeLua(broken); }), "A protected Lua text is not UTF-8");
    const std::string notDeflate = ToBase64(Protect(AsBytes("plain words")));
    EXPECT_EQ(ErrorOf([&] { DecodeLua(notDeflate); }), "The deflate stream is damaged");
}

}  // namespace
}  // namespace keln
