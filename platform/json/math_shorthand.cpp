/*
 * Reads short spellings of colours and rotations from JSON: hex texts for both colour types, three
 * numbers for Color and Quaternion. The target type picks the spellings tried, and other types
 * give an empty Value.
 */
#include "platform/json/math_shorthand.h"

#include <algorithm>
#include <charconv>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/reflect/conversion.h"

namespace platform {
namespace {

std::optional<Color32> ReadHexColor(const Json& json) {
    std::string text = json.AsText();
    if (text.size() == 7) text += "FF";
    if (text.size() != 9 || text[0] != '#') return std::nullopt;
    uint32_t bits = 0;
    // All eight digits must have been used: "#12G45678" stops at the G and is refused.
    if (std::from_chars(&text[1], &text[9], bits, 16).ptr != &text[9]) return std::nullopt;
    // "#336699" has become 336699FF by now, so the low bytes of the four arguments are 33, 66, 99
    // and FF.
    return Color32(bits >> 24, bits >> 16, bits >> 8, bits);
}

std::optional<Vector3> ReadThreeNumbers(const Json& json) {
    // Tests the kind of each item because AsDouble alone would also take true or "1".
    if (!json.isArray() || json.size() != 3 || !std::ranges::all_of(json.items(), &Json::isNumber)) return std::nullopt;
    const auto at = [&](size_t index) { return static_cast<float>(json[index].AsDouble()); };
    return Vector3(at(0), at(1), at(2));
}

}  // namespace

Value ReadMathShorthand(const Json& json, const Type& type) {
    if (&type == &TypeOf<Color32>()) return ToValue(ReadHexColor(json));
    if (&type == &TypeOf<Color>()) {
        if (const auto hex = ReadHexColor(json)) return ToValue(hex->ToColor());
        if (const auto rgb = ReadThreeNumbers(json)) return ToValue(Color(rgb->x, rgb->y, rgb->z));
    } else if (&type == &TypeOf<Quaternion>()) {
        if (const auto degrees = ReadThreeNumbers(json)) return ToValue(Quaternion::Euler(*degrees));
    }
    return {};
}

}  // namespace platform
