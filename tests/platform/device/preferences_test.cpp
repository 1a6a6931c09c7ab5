#include "platform/device/preferences.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/platform/device/launch.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(Preferences, WhatWasSavedIsThereInTheNextLaunch) {
    const support::TempFolder folder;
    const std::string awkward = "Hỗ trợ \"\\\n\0end"s;
    Launch(folder, [&] {
        Preferences::SetString(awkward, awkward);
        Preferences::SetString("empty", "");
        Preferences::SetString("deleted", "1");
        EXPECT_TRUE(Preferences::Save());
        Preferences::DeleteKey("deleted");
        EXPECT_TRUE(Preferences::Save());
        Preferences::SetString("unsaved", "1");
    });
    EXPECT_EQ(fs::status(folder.PathOf("preferences.json")).permissions(), fs::perms(0600));
    Launch(folder, [&] {
        EXPECT_EQ(Preferences::GetString(awkward), awkward);
        EXPECT_EQ(Preferences::GetString("empty", "fallback"), "");
        EXPECT_EQ(Preferences::GetString("unsaved", "fallback"), "fallback");
        EXPECT_FALSE(Preferences::HasKey("deleted"));
    });
}

TEST(Preferences, SavingWithoutAChangeWritesNothing) {
    EXPECT_TRUE(Preferences::Save());  // Not even a folder is needed.

    const support::TempFolder folder;
    Launch(folder, [&] {
        Preferences::SetString("key", "value");
        Preferences::Save();
        fs::remove(folder.PathOf("preferences.json"));
        Preferences::SetString("key", "value");
        Preferences::DeleteKey("absent");
        EXPECT_TRUE(Preferences::Save());
    });
    EXPECT_THAT(folder.Files(), IsEmpty());
}

TEST(Preferences, ADamagedFileReadsAsEmptyAndIsLoggedWithoutItsContent) {
    for (const char* content : {"", R"({"key":"hunter2)", R"(["hunter2"])", R"({"key":"hunter2","other":1})"}) {
        const support::TempFolder folder;
        folder.Write("preferences.json", content);
        Launch(folder, [] {
            const support::LogCapture log;
            EXPECT_FALSE(Preferences::HasKey("key"));
            Preferences::SetString("new", "1");
            EXPECT_TRUE(Preferences::Save());
            EXPECT_THAT(log.messages(LogType::Error),
                        ElementsAre(AllOf(HasSubstr("damaged"), Not(HasSubstr("hunter2")))));
        });
        EXPECT_EQ(folder.Read("preferences.json"), R"({"new":"1"})");
    }
}

TEST(Preferences, AFailedSaveIsReportedAndTriedAgain) {
    const support::TempFolder folder;
    fs::create_directory(folder.PathOf("preferences.json"));
    Launch(folder, [&] {
        const support::LogCapture log;
        Preferences::SetString("key", "value");
        EXPECT_FALSE(Preferences::Save());
        EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("not saved")));
        fs::remove(folder.PathOf("preferences.json"));
        EXPECT_TRUE(Preferences::Save());
    });
    EXPECT_EQ(folder.Read("preferences.json"), R"({"key":"value"})");
}

}  // namespace
}  // namespace platform
