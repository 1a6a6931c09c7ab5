/*
 * Checks that preferences reach their JSON file on a save and are read back by a later launch, and
 * what happens when the file is damaged or cannot be written. Each launch is a child process, so
 * nothing but the shared folder carries over from one to the next.
 */
#include "platform/device/preferences.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

/// A folder that the launches of a test share with it.
std::string Below(const std::string& name) { return support::TestProcess::persistentFolder() + "/" + name; }

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(Preferences, WhatWasSavedIsThereInTheNextLaunch) {
    const support::TempFolder folder(Below("launch"));
    // The suffix makes a std::string of the full length; as a plain literal, the text would end at
    // the zero character.
    const std::string awkward = "Hỗ trợ \"\\\n\0end"s;
    support::InOwnProcess(folder.path(), [&] {
        Preferences::SetString(awkward, awkward);
        Preferences::SetString("empty", "");
        Preferences::SetString("deleted", "1");
        EXPECT_TRUE(Preferences::Save());
        // The key is in the file by now, so the second save has to take it out again.
        Preferences::DeleteKey("deleted");
        EXPECT_TRUE(Preferences::Save());
        Preferences::SetString("unsaved", "1");
    });
    // Readable and writable by the owner alone.
    EXPECT_EQ(fs::status(folder.PathOf("preferences.json")).permissions(), fs::perms(0600));
    support::InOwnProcess(folder.path(), [&] {
        EXPECT_EQ(Preferences::GetString(awkward), awkward);
        // A stored empty string counts as a value, so the fallback is not used.
        EXPECT_EQ(Preferences::GetString("empty", "fallback"), "");
        EXPECT_EQ(Preferences::GetString("unsaved", "fallback"), "fallback");
        EXPECT_FALSE(Preferences::HasKey("deleted"));
    });
}

TEST(Preferences, SavingWithoutAChangeWritesNothing) {
    EXPECT_TRUE(Preferences::Save());  // Not even a folder is needed.

    const support::TempFolder folder(Below("launch"));
    support::InOwnProcess(folder.path(), [&] {
        Preferences::SetString("key", "value");
        Preferences::Save();
        // With the file gone, a save that writes would show. Setting an equal value and deleting
        // an absent key do not count as changes.
        fs::remove(folder.PathOf("preferences.json"));
        Preferences::SetString("key", "value");
        Preferences::DeleteKey("absent");
        EXPECT_TRUE(Preferences::Save());
    });
    EXPECT_THAT(folder.Files(), IsEmpty());
}

TEST(Preferences, ADamagedFileReadsAsEmptyAndIsLoggedWithoutItsContent) {
    // Empty, cut short, a list instead of an object, and one value that is not a string. The last
    // is valid JSON, yet its good key is dropped as well.
    for (const char* content : {"", R"({"key":"hunter2)", R"(["hunter2"])", R"({"key":"hunter2","other":1})"}) {
        const support::TempFolder folder(Below("launch"));
        folder.Write("preferences.json", content);
        support::InOwnProcess(folder.path(), [] {
            const support::LogCapture log;
            EXPECT_FALSE(Preferences::HasKey("key"));
            Preferences::SetString("new", "1");
            // The save replaces the damaged file with what was set since.
            EXPECT_TRUE(Preferences::Save());
            EXPECT_THAT(log.messages(LogType::Error),
                        ElementsAre(AllOf(HasSubstr("damaged"), Not(HasSubstr("hunter2")))));
        });
        EXPECT_EQ(folder.Read("preferences.json"), R"({"new":"1"})");
    }
}

TEST(Preferences, AFailedSaveIsReportedAndTriedAgain) {
    const support::TempFolder folder(Below("launch"));
    // A folder under the file's name makes the save fail.
    fs::create_directory(folder.PathOf("preferences.json"));
    support::InOwnProcess(folder.path(), [&] {
        const support::LogCapture log;
        Preferences::SetString("key", "value");
        EXPECT_FALSE(Preferences::Save());
        EXPECT_THAT(log.messages(LogType::Error), ElementsAre(HasSubstr("not saved")));
        fs::remove(folder.PathOf("preferences.json"));
        // Nothing was set since the failure, so the change must have stayed pending.
        EXPECT_TRUE(Preferences::Save());
    });
    EXPECT_EQ(folder.Read("preferences.json"), R"({"key":"value"})");
}

}  // namespace
}  // namespace platform
