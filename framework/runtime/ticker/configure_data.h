#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/math/color_utils.h"
#include "framework/foundation/vocabulary.h"
#include "platform/graphics/sprite.h"
#include "platform/math/color.h"
#include "platform/scene/data_object.h"

namespace keln {

/// How one currency is shown.
struct CurrencyTheme {
    /// The currency's type id.
    int32_t type = 0;
    std::string name;
    std::string key;
    Ref<Sprite> sprite;
    Color color;

    /// Replaces the table with these themes, keyed by `type`. A repeated type is an `ArgumentError`, and the themes
    /// before it stay in the table.
    static void Init(std::span<const std::shared_ptr<CurrencyTheme>> themes);
    static bool TryGet(int32_t type, std::shared_ptr<CurrencyTheme>& theme);
};

/// The definition of one property of the game's rules.
struct PropertyData {
    /// The key of the dodge property.
    static constexpr std::string_view Dodge = "dodge";

    int32_t id = 0;
    std::string key;
    bool runtime = false;
    bool range = false;

    /// Replaces both tables with these records, by id and by key. A repeated id or key is an `ArgumentError`, and the
    /// records added before it stay.
    static void Init(std::span<const std::shared_ptr<PropertyData>> list);
    /// Null when there is none.
    static std::shared_ptr<PropertyData> Find(std::string_view key);
    static std::shared_ptr<PropertyData> Find(int32_t id);
    /// −1 when there is none.
    static int32_t Key2Id(std::string_view key);
    /// "<unknown>" when there is none.
    static std::string Id2Key(int32_t id);
    /// Whether record `id` has exactly this key.
    static bool Is(int32_t id, std::string_view key);
    static bool IsRuntime(int32_t id);
    static bool IsRuntime(std::string_view key);
    /// The id of the record whose key is that of record `id` and "Max". Both must exist, or it is a
    /// `KeyNotFoundError`.
    static int32_t GetMaxProperty(int32_t id);
};

/// The game's static configuration, a data asset. Game code derives the concrete class, loads the asset and calls
/// `Init`, which fills the tables of themes, palette and properties and then installs the asset in the game ticker.
/// The tables keep their records after the asset is gone. Main thread only.
class ConfigureData_Dll : public DataObject {
public:
    float moveSmooth = 0.06f;
    float maxSpeed = 100;
    float bulletSmooth = 0.06f;
    float bulletMaxSpeed = 300;
    int32_t logicFrameRate = 100;
    /// The protocol-version asset of the script layer.
    Ref<DataObject> protoVer;
    std::vector<std::shared_ptr<CurrencyTheme>> resourceTheme;
    std::vector<std::shared_ptr<ColorPlatter>> colorPlatters;
    std::vector<std::shared_ptr<PropertyData>> properties;

    /// Themes, palette, properties, then `GameTicker::setConfig(this)`. A failure leaves the game ticker with the
    /// configuration it had.
    void Init();

protected:
    ConfigureData_Dll() = default;
};

}  // namespace keln
