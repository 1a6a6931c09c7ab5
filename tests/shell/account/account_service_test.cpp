#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "build_settings.h"
#include "platform/controls/toggle.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/net/http_request.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "shell/account/account_login_ui.h"
#include "shell/register_types.h"
#include "tests/shell/account/account_overlay_fixture.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace keln::shell {
namespace {

using platform::Json;
namespace Preferences = platform::Preferences;
using platform::Ref;
using platform::SceneObject;
using support::RunFrames;
using support::ScriptedReply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// A completion that keeps every text it gets.
struct Replies {
    AccountCompletion completion() {
        return [this](std::string text) { texts.push_back(std::move(text)); };
    }
    std::vector<std::string> texts;
};

class AccountServiceTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        RegisterShellTypes();
        platform::Http::SetExtraCaFile(certificate.file());
        platform::Engine::Start([] {});
    }

    void UseService(const std::string& host = "localhost") {
        Preferences::SetString(kAccountUrlKey, "https://" + host + ":" + std::to_string(server.port()));
    }

    static int Carriers() {
        int count = 0;
        for (const char* name : {"AccountGatewayRequest", "AccountGiftRequest", "AccountAuthPost",
                                 "AccountPublicRequest", "AccountLogoutRequest"})
            count += SceneObject::Find(name) ? 1 : 0;
        return count;
    }

    ~AccountServiceTest() override {
        if (AccountLoginUI::instance()) platform::DestroyImmediate(AccountLoginUI::instance()->sceneObject());
        RestoreLogin(accessToken_);
        // The chosen server is the process's; none was chosen at its start.
        AccountLoginUI::ConsumeSelectedLoginServer();
    }

    const StartUndone startUndone;
    const OpenedBundles bundles;
    ProcessFolder data = ProcessFolder::Persistent();
    ForgottenPreferences preferences{{kAccountUrlKey, SavedPassword, SavedPasswordOwner, kLastLoginAccountKey}};
    support::TestCertificate certificate;
    support::LoopbackServer server{certificate};
    Replies replies;

private:
    const std::string accessToken_ = AccountLoginUI::AccessToken();
};

TEST_F(AccountServiceTest, TheStoredAddressWinsAndIsReadAtEveryRequest) {
    EXPECT_EQ(AccountLoginUI::Endpoint(), settings::kAccountDefaultEndpoint);
    Preferences::SetString(kAccountUrlKey, "");
    EXPECT_EQ(AccountLoginUI::Endpoint(), settings::kAccountDefaultEndpoint);
    server.Serve("/auth/data-patch", "patch");
    UseService();
    AccountLoginUI::FetchDataPatch(replies.completion());
    RunUntil([&] { return !replies.texts.empty(); });
    EXPECT_THAT(replies.texts, ElementsAre("patch"));
}

TEST_F(AccountServiceTest, OnlyAnIpLiteralIsPinned) {
    const struct {
        const char* url;
        bool pinned;
    } cases[] = {{"https://127.0.0.1:9", true},  {"https://[::1]:9", true},          {"https://10.0.0.7", true},
                 {"https://localhost:9", false}, {"https://account.example", false}, {"not an address", false}};
    for (const auto& each : cases) {
        Preferences::SetString(kAccountUrlKey, each.url);
        EXPECT_EQ(AccountLoginUI::PinnedEndpoint(), each.pinned) << each.url;
        const auto hook = AccountLoginUI::Certificate();
        EXPECT_EQ(hook != nullptr, each.pinned) << each.url;
        EXPECT_EQ(AccountLoginUI::Request("/auth/login", "{}")->call.certificateHook != nullptr, each.pinned);
    }
}

TEST_F(AccountServiceTest, APostCarriesItsJsonAndOneHeaderOfItsOwn) {
    UseService();
    const auto request = AccountLoginUI::Request("/auth/login", R"({"username":"ab"})");
    EXPECT_EQ(request->call.verb, platform::HttpVerb::Post);
    EXPECT_EQ(request->call.url, AccountLoginUI::Endpoint() + "/auth/login");
    EXPECT_EQ(request->timeoutSeconds, 20);
    EXPECT_THAT(request->call.headers, SizeIs(1));
    EXPECT_EQ(request->call.headers.at("Content-Type"), "application/json");
    const auto get = AccountLoginUI::Fetch("/auth/servers");
    EXPECT_EQ(get->call.verb, platform::HttpVerb::Get);
    EXPECT_THAT(get->call.headers, IsEmpty());
    EXPECT_EQ(get->timeoutSeconds, 20);
}

TEST_F(AccountServiceTest, RepliesReachEachOperationAsItsTableSays) {
    UseService();
    server.Serve("/game/gateway", R"({"ok":1})");
    server.On("/auth/giftcodes/redeem", {{.body = R"({"detail":"used"})", .status = 409}});
    server.On("/auth/bad", {{.status = 500}});
    server.On("/auth/told", {{.body = R"({"detail":"no"})", .status = 403}});
    server.On("/auth/missing", {{.status = 404}});
    AccountLoginUI::SendGateway(R"({"op":"x"})", replies.completion());
    RunUntil([&] { return replies.texts.size() == 1; });
    AccountLoginUI::RedeemGift("CODE1", "9007199254740993", 3, replies.completion());
    RunUntil([&] { return replies.texts.size() == 2; });
    AccountLoginUI::PostAuth("/auth/bad", "{}", replies.completion());
    RunUntil([&] { return replies.texts.size() == 3; });
    AccountLoginUI::PostAuth("/auth/told", "{}", replies.completion());
    RunUntil([&] { return replies.texts.size() == 4; });
    AccountLoginUI::FetchPublic("/auth/missing", replies.completion());
    RunUntil([&] { return replies.texts.size() == 5; });
    EXPECT_THAT(replies.texts,
                ElementsAre(R"({"ok":1})", R"({"detail":"used"})", kUnreachableDetail, R"({"detail":"no"})", ""));

    const auto requests = server.requests();
    ASSERT_THAT(requests, SizeIs(5));
    EXPECT_EQ(requests[0].body, R"({"op":"x"})");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    // Before any login the token is empty; the role id stays text, so no digit is lost.
    EXPECT_EQ(requests[1].body, R"({"access_token":"","code":"CODE1","role_id":"9007199254740993","server_id":3})");
    EXPECT_EQ(requests[4].method, "GET");
    RunFrames(1);
    EXPECT_EQ(Carriers(), 0);
}

TEST_F(AccountServiceTest, RoutesOutsideTheAuthFolderAreRefusedAtOnce) {
    UseService();
    for (const char* route : {"", "/game/gateway", "auth/x", "/authx"}) {
        AccountLoginUI::PostAuth(route, "{}", replies.completion());
        AccountLoginUI::FetchPublic(route, replies.completion());
    }
    EXPECT_THAT(replies.texts, SizeIs(8));
    for (const std::string& text : replies.texts) EXPECT_EQ(text, "");
    EXPECT_EQ(Carriers(), 0);
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(AccountServiceTest, AnUnreachableServiceGivesTheFixedDetail) {
    Preferences::SetString(kAccountUrlKey, "https://localhost:1");
    // Replies of requests in flight together come in any order.
    Replies posted, fetched, sent;
    AccountLoginUI::PostAuth("/auth/anything", "{}", posted.completion());
    AccountLoginUI::FetchPublic("/auth/anything", fetched.completion());
    AccountLoginUI::SendGateway("{}", sent.completion());
    RunUntil([&] { return posted.texts.size() + fetched.texts.size() + sent.texts.size() == 3; });
    EXPECT_THAT(posted.texts, ElementsAre(R"({"detail":"Không kết nối được máy chủ"})"));
    EXPECT_THAT(fetched.texts, ElementsAre(""));
    EXPECT_THAT(sent.texts, ElementsAre(""));
}

TEST_F(AccountServiceTest, AnAddressThatIsNotAbsoluteHttpsSendsNothing) {
    support::LogCapture log;
    support::LoopbackServer plain;
    plain.Serve("/auth/login", R"({"open_id":"1","access_token":"t"})");
    const std::string port = std::to_string(plain.port());
    for (const std::string& base :
         std::vector<std::string>{"http://127.0.0.1:" + port, "127.0.0.1:" + port, "/relative", "ftp://localhost"}) {
        Replies posted, fetched;
        Preferences::SetString(kAccountUrlKey, base);
        AccountLoginUI::PostAuth("/auth/login", R"({"password":"secret"})", posted.completion());
        AccountLoginUI::FetchPublic("/auth/servers", fetched.completion());
        RunUntil([&] { return posted.texts.size() + fetched.texts.size() == 2; });
        EXPECT_THAT(posted.texts, ElementsAre(kUnreachableDetail)) << base;
        EXPECT_THAT(fetched.texts, ElementsAre("")) << base;
    }
    RunFrames(1);
    EXPECT_EQ(Carriers(), 0);
    EXPECT_THAT(plain.requests(), IsEmpty());
}

TEST_F(AccountServiceTest, LogoutForgetsTheTokenAndTellsTheServiceOnce) {
    UseService();
    server.Serve("/auth/logout", "{}");
    AccountLoginUI::Logout();
    AccountLoginUI::SetAccessToken("tok-1");
    EXPECT_EQ(AccountLoginUI::AccessToken(), "tok-1");
    AccountLoginUI::Logout();
    EXPECT_EQ(AccountLoginUI::AccessToken(), "");
    AccountLoginUI::Logout();
    RunUntil([&] { return server.requests().size() == 1 && Carriers() == 0; });
    EXPECT_EQ(server.requests()[0].target, "/auth/logout");
    EXPECT_EQ(server.requests()[0].body, R"({"access_token":"tok-1"})");
}

TEST_F(AccountServiceTest, ADestroyedCarrierAbortsItsTransferAndDropsItsCompletion) {
    UseService();
    server.On("/auth/slow", {ScriptedReply::Silence()});
    auto counted = std::make_shared<int>(0);
    AccountLoginUI::PostAuth("/auth/slow", "{}", [counted](std::string) { ++*counted; });
    EXPECT_EQ(counted.use_count(), 2);
    server.WaitForStalls(1);
    platform::Destroy(SceneObject::Find("AccountAuthPost"));
    RunFrames(2);
    EXPECT_EQ(counted.use_count(), 1);
    server.Resume();
    RunFrames(5);
    EXPECT_EQ(*counted, 0);
}

TEST_F(AccountServiceTest, APinAcceptsOnlyItsOwnCertificate) {
    server.Serve("/auth/servers", R"({"items":[]})");
    const support::TestCertificate other;
    const auto fetch = [&](std::shared_ptr<platform::CertificateHook> hook) {
        platform::HttpCall call{server.UrlOf("/auth/servers")};
        call.certificateHook = std::move(hook);
        const auto request = std::make_shared<platform::HttpRequest>(call, 20);
        request->Send();
        RunUntil([&] { return request->isDone(); });
        return request->succeeded();
    };
    std::string upper = certificate.sha256();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(fetch(std::make_shared<PinnedCertificate>(certificate.sha256())));
    EXPECT_FALSE(fetch(std::make_shared<PinnedCertificate>(other.sha256())));
    EXPECT_FALSE(fetch(std::make_shared<PinnedCertificate>(upper)));
    // The build's digest is not this certificate's, so the service's own pinned request fails though the
    // certificate is trusted as an authority.
    UseService("127.0.0.1");
    AccountLoginUI::FetchPublic("/auth/servers", replies.completion());
    RunUntil([&] { return !replies.texts.empty(); });
    EXPECT_THAT(replies.texts, ElementsAre(""));
    UseService("localhost");
    AccountLoginUI::FetchPublic("/auth/servers", replies.completion());
    RunUntil([&] { return replies.texts.size() == 2; });
    EXPECT_EQ(replies.texts[1], R"({"items":[]})");
}

TEST_F(AccountServiceTest, WithoutItsPicturesTheOverlayStillWorks) {
    // A missing picture is warned of once in a process: a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        support::LogCapture log;
        UseService();
        server.Serve("/auth/servers", R"({"items":[{"id":1,"name":"A"}]})");
        AccountLoginUI::Open({});
        RunUntil([] {
            return AccountLoginUI::instance() &&
                   AccountLoginUI::instance()->transform()->Find("ServerForm/ServerGroup");
        });
        AccountLoginUI::instance()->FinishServer("1");
        RunFrames(2);
        EXPECT_TRUE(AccountLoginUI::instance()->transform()->Find("Form/Submit"));
        EXPECT_FALSE(log.messages(platform::LogType::Warning).empty());
        EXPECT_TRUE(log.messages(platform::LogType::Error).empty());
        EXPECT_TRUE(log.messages(platform::LogType::Exception).empty());
    });
}

/// The remembered password, judged by openssl.
class RememberedPasswordTest : public AccountServiceTest {
protected:
    void Remember(const std::string& account, const std::string& password) {
        const Ref<SceneObject> object = SceneObject::Create("Form");
        const Ref<AccountLoginUI> form = object->AddComponent<AccountLoginUI>();
        form->rememberPassword = object->AddComponent<platform::Toggle>();
        form->rememberPassword->setIsOn(true);
        form->SaveRemembered(account, password);
        platform::DestroyImmediate(object);
    }
};

TEST_F(RememberedPasswordTest, OpensUnderTheDeviceKeyAndWithOpenssl) {
    // 64 UTF-16 units, most of them outside ASCII.
    std::string password;
    for (int i = 0; i < 64; ++i) password += i % 2 ? "ệ" : "a";
    Remember("player_1", password);
    EXPECT_EQ(AccountLoginUI::ReadRemembered("player_1"), password);
    EXPECT_EQ(Preferences::GetString(SavedPasswordOwner), "player_1");

    const std::optional<platform::Bytes> stored = platform::FromBase64(Preferences::GetString(SavedPassword));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 16u + (password.size() / 16 + 1) * 16);
    const std::string key =
        platform::ToHex(platform::Sha256(platform::AsBytes(platform::Device::uniqueId() + "|ZU.Pocket.Ledgers.q9")));
    EXPECT_EQ(platform::ToHex(AccountLoginUI::LocalKey()), key);
    const std::string iv = platform::ToHex(platform::ByteSpan(*stored).first(16));
    const std::string cipher(stored->begin() + 16, stored->end());
    const std::string file = data.Write("cipher.bin", cipher);
    EXPECT_EQ(support::RunPeer({"openssl", "enc", "-d", "-aes-256-cbc", "-K", key, "-iv", iv, "-in", file}), password);

    // Another save draws another vector.
    Remember("player_1", password);
    EXPECT_NE(platform::FromBase64(Preferences::GetString(SavedPassword)), stored);
}

/// An initial vector and two blocks whose padding openssl refuses under the device's key. Garbage opens with good
/// padding about once in 256 tries, and the key changes with the installation, so the bytes are chosen for it.
std::string BadlyPadded(const ProcessFolder& data) {
    const std::string key = platform::ToHex(AccountLoginUI::LocalKey());
    for (uint8_t fill = 1;; ++fill) {
        const platform::Bytes bytes(48, fill);
        const std::string iv = platform::ToHex(platform::ByteSpan(bytes).first(16));
        const std::string file = data.Write("padded.bin", std::string(bytes.begin() + 16, bytes.end()));
        try {
            support::RunPeer({"openssl", "enc", "-d", "-aes-256-cbc", "-K", key, "-iv", iv, "-in", file});
        } catch (const std::exception&) {
            return platform::ToBase64(bytes);
        }
    }
}

TEST_F(RememberedPasswordTest, WhatCannotBeOpenedIsDeletedAndWhatIsNotOursIsKept) {
    Remember("player_1", "password1");
    EXPECT_EQ(AccountLoginUI::ReadRemembered("Player_1"), "");
    EXPECT_EQ(AccountLoginUI::ReadRemembered("player_2"), "");
    EXPECT_EQ(AccountLoginUI::ReadRemembered("player_1"), "password1");

    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {platform::ToBase64(platform::Bytes(20, 7)), true},
        {"", true},
        {"not base64!", false},
        {"QUJD", true},                                       // three bytes
        {BadlyPadded(data), false},                           // bad padding
        {platform::ToBase64(platform::Bytes(40, 1)), false},  // no whole block
    };
    for (const auto& each : cases) {
        Preferences::SetString(SavedPassword, each.stored);
        Preferences::SetString(SavedPasswordOwner, "player_1");
        EXPECT_EQ(AccountLoginUI::ReadRemembered("player_1"), "") << each.stored;
        EXPECT_EQ(Preferences::HasKey(SavedPassword), each.kept) << each.stored;
        EXPECT_EQ(Preferences::HasKey(SavedPasswordOwner), each.kept) << each.stored;
    }
}

TEST_F(RememberedPasswordTest, ATogglelessOrOffFormClears) {
    Remember("player_1", "password1");
    const Ref<SceneObject> object = SceneObject::Create("Form");
    const Ref<AccountLoginUI> form = object->AddComponent<AccountLoginUI>();
    form->SaveRemembered("player_1", "password2");
    EXPECT_FALSE(Preferences::HasKey(SavedPassword));
    EXPECT_FALSE(Preferences::HasKey(SavedPasswordOwner));
    // The store is saved: a fresh read of the file has neither key.
    const Json saved = Json::Parse(data.Read("preferences.json"));
    EXPECT_FALSE(saved.Contains(SavedPassword));
}

TEST_F(AccountServiceTest, TheDataPatchFileOutlastsItsWriter) {
    support::LogCapture log;
    EXPECT_EQ(AccountLoginUI::ReadDataPatch(), "");
    AccountLoginUI::SaveDataPatch("");
    EXPECT_EQ(data.Read("data_patch.json"), "");
    AccountLoginUI::SaveDataPatch(R"({"hp":"Máu"})");
    EXPECT_EQ(AccountLoginUI::ReadDataPatch(), R"({"hp":"Máu"})");
    EXPECT_EQ(data.Read("data_patch.json"), R"({"hp":"Máu"})");
    std::filesystem::remove(data.PathOf("data_patch.json"));
    std::filesystem::create_directory(data.PathOf("data_patch.json"));
    AccountLoginUI::SaveDataPatch("x");
    EXPECT_EQ(AccountLoginUI::ReadDataPatch(), "");
    const auto warnings = log.messages(platform::LogType::Warning);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_TRUE(warnings[0].starts_with("data_patch: ")) << warnings[0];
}

}  // namespace
}  // namespace keln::shell
