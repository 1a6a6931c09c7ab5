/*
 * Fills the fields of a configuration asset, calls its Init and checks what can then be read
 * through the static lookups of PropertyData, CurrencyTheme and ColorUtils and through GameTicker.
 * The lookup tables and the installed configuration belong to the process, so a lookup shows a
 * test's own data only once its Init has run. Each test declares its Uninstalled first: locals are
 * destroyed in reverse order, so the configuration is taken out last.
 */
#include "framework/runtime/ticker/configure_data.h"

#include <gmock/gmock.h>

#include "framework/runtime/ticker/game_ticker.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

class TestConfig final : public ConfigureData_Dll {};

std::shared_ptr<PropertyData> Property(int32_t id, std::string key, bool runtime = false) {
    auto record = std::make_shared<PropertyData>();
    record->id = id;
    record->key = std::move(key);
    record->runtime = runtime;
    return record;
}

/// The installed configuration is the process's, and every frame reads it: none of the test's is left installed.
struct Uninstalled {
    ~Uninstalled() { GameTicker::setConfig({}); }
};

std::shared_ptr<CurrencyTheme> Theme(int32_t type, std::string name) {
    auto theme = std::make_shared<CurrencyTheme>();
    theme->type = type;
    theme->name = std::move(name);
    return theme;
}

TEST(ConfigureData, InitFillsTheTablesAndInstallsTheAsset) {
    const Uninstalled uninstalled;
    support::StartDrivenPlatform();
    const Ref<TestConfig> config = Create<TestConfig>();
    config->properties = {Property(1, "hp", true), Property(2, "hpMax"), Property(3, PropertyData::Dodge.data())};
    config->resourceTheme = {Theme(1, "gold"), Theme(2, "gem")};
    auto platter = std::make_shared<ColorPlatter>();
    platter->key = "red";
    platter->color = Color(1, 0, 0, 1);
    // A colour key listed twice does not make Init throw, unlike a repeated property key or
    // currency type.
    config->colorPlatters = {platter, platter};
    const support::LogCapture log;
    config->Init();
    EXPECT_EQ(GameTicker::config(), config);

    EXPECT_EQ(PropertyData::GetMaxProperty(1), 2);
    EXPECT_EQ(PropertyData::Key2Id("dodge"), 3);
    EXPECT_EQ(PropertyData::Key2Id("mp"), -1);
    EXPECT_EQ(PropertyData::Id2Key(9), "<unknown>");
    EXPECT_TRUE(PropertyData::Is(1, "hp"));
    EXPECT_FALSE(PropertyData::Is(1, "HP"));
    EXPECT_TRUE(PropertyData::IsRuntime(1));
    EXPECT_TRUE(PropertyData::IsRuntime("hp"));
    EXPECT_FALSE(PropertyData::IsRuntime(2));
    EXPECT_FALSE(PropertyData::IsRuntime("mp"));
    EXPECT_EQ(PropertyData::Find(9), nullptr);
    // Id 2 has a record but no maximum of its own, and id 9 has no record; both throw, whereas
    // Key2Id, Id2Key and Find answer a miss with -1, "<unknown>" and nullptr.
    EXPECT_THROW(PropertyData::GetMaxProperty(2), KeyNotFoundError);
    EXPECT_THROW(PropertyData::GetMaxProperty(9), KeyNotFoundError);
    Color red;
    EXPECT_TRUE(ColorUtils::TryGetColor("red", red));

    // The tables keep their records after the asset has gone, and a later asset replaces them.
    DestroyImmediate(config);
    std::shared_ptr<CurrencyTheme> theme;
    ASSERT_TRUE(CurrencyTheme::TryGet(2, theme));
    EXPECT_EQ(theme->name, "gem");
    const Ref<TestConfig> next = Create<TestConfig>();
    next->resourceTheme = {Theme(3, "ticket")};
    next->Init();
    EXPECT_FALSE(CurrencyTheme::TryGet(1, theme));
    EXPECT_TRUE(CurrencyTheme::TryGet(3, theme));
    // The second asset lists no properties, and its Init empties the property table all the same:
    // tables are replaced, not merged.
    EXPECT_EQ(PropertyData::Key2Id("hp"), -1);
}

TEST(ConfigureData, ARepeatedKeyFailsAndKeepsThePreviousConfiguration) {
    const Uninstalled uninstalled;
    support::StartDrivenPlatform();
    const Ref<TestConfig> first = Create<TestConfig>();
    first->logicFrameRate = 20;
    first->Init();
    const Ref<TestConfig> broken = Create<TestConfig>();
    broken->properties = {Property(1, "hp"), Property(2, "mp"), Property(3, "hp"), Property(4, "sp")};
    EXPECT_THROW(broken->Init(), ArgumentError);
    EXPECT_EQ(GameTicker::config(), first);
    EXPECT_EQ(GameTicker::frameRate(), 20);
    // What came before the repeat stays.
    EXPECT_EQ(PropertyData::Key2Id("mp"), 2);
    // Id 3 was entered before its key was refused, so it reads back as "hp" while "hp" still leads
    // to 1; id 4 comes after the repeat and is not reached.
    EXPECT_EQ(PropertyData::Id2Key(3), "hp");
    EXPECT_EQ(PropertyData::Key2Id("hp"), 1);
    EXPECT_EQ(PropertyData::Find(4), nullptr);

    // Left in place, the repeated "hp" would make Init throw by itself and the repeated currency
    // type would go untested.
    broken->properties.clear();
    broken->resourceTheme = {Theme(1, "gold"), Theme(1, "gem")};
    EXPECT_THROW(broken->Init(), ArgumentError);
    EXPECT_EQ(GameTicker::config(), first);
}

TEST(ConfigureData, ANewAssetHasItsOwnDefaults) {
    const Uninstalled uninstalled;
    support::StartDrivenPlatform();
    const Ref<TestConfig> config = Create<TestConfig>();
    config->Init();
    EXPECT_EQ(GameTicker::frameRate(), 100);
    // This tells the asset's value from the loop's own, which is 300 without a configuration; the
    // frame rate is 100 either way.
    EXPECT_EQ(GameTicker::moveMaxSpeed(), 100);
    EXPECT_EQ(GameTicker::bulletMaxSpeed(), 300);
    EXPECT_FLOAT_EQ(GameTicker::moveSmooth(), 0.06f);
    EXPECT_FLOAT_EQ(GameTicker::bulletSmooth(), 0.06f);
}

}  // namespace
}  // namespace keln
