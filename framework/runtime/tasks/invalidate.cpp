#include "framework/runtime/tasks/invalidate.h"

#include <array>
#include <string_view>
#include <utility>

namespace keln {
namespace {

constexpr std::array<std::pair<uint32_t, std::string_view>, 19> kNames = {{
    {1, "Style"},       {2, "Size"},      {4, "Data"},           {8, "State"},       {16, "Select"},
    {32, "TextStyle"},  {64, "Scroll"},   {128, "ScrollPreset"}, {256, "Setting"},   {512, "Prefab"},
    {1024, "Position"}, {2048, "Rotate"}, {4096, "Scale"},       {8192, "Visible"},  {16384, "Alpha"},
    {32768, "Color"},   {65536, "Mesh"},  {131072, "Material"},  {262144, "Render"},
}};

}  // namespace

std::string ToString(InvalidateType value) {
    const auto bits = static_cast<uint32_t>(value);
    if (bits == 0) return "Nothing";
    if (bits == 0xFFFFFFFFu) return "All";
    uint32_t rest = bits;
    std::string text;
    for (const auto& [flag, name] : kNames) {
        if (!(bits & flag)) continue;
        rest &= ~flag;
        if (!text.empty()) text += ", ";
        text += name;
    }
    if (rest != 0) return std::to_string(static_cast<int32_t>(value));
    return text;
}

}  // namespace keln
