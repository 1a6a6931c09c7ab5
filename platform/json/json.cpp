/*
 * Builds, converts, looks up, edits and clones JSON nodes. Arrays and objects are shared nodes, so
 * an edit through one handle shows in its copies. Lookups answer with a missing node when the
 * kind, index or key does not fit, while edits first pass through RequireArray or RequireObject,
 * which throw. Numeric reads go through NumberIn, so they agree on what a text or a boolean is
 * worth.
 */
#include "platform/json/json.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/number_format.h"
#include "platform/core/number_parse.h"
#include "platform/core/numeric.h"
#include "platform/json/json_nodes.h"

namespace platform {
namespace {

// Keeps missing nodes out of containers: if one were stored as it is, Contains() would deny a key
// that the object holds.
Json NullIfMissing(Json value) { return value.isMissing() ? Json(nullptr) : std::move(value); }

/// A boolean, or a text that spells a number, as that number; a number as it is; otherwise a missing node.
Json NumberIn(const Json& node) {
    if (node.isNumber()) return node;
    // AsBool answers at once for a boolean node, so its own way back into here through AsDouble
    // cannot loop.
    if (node.isBool()) return node.AsBool() ? 1 : 0;
    const std::string text = node.AsText();
    // Integers go first to stay exact: "9007199254740993" fits an int64, but as a double it would
    // end in 2.
    if (const auto integer = TryParseNumber<int64_t>(text)) return *integer;
    if (const auto real = TryParseNumber<double>(text)) return *real;
    return {};
}

}  // namespace

Json::Json(float value) {
    // Going through a double rounds twice, which for a rare float ends on its neighbour.
    const double shortened = ParseNumber<double>(FormatNumber(value));
    // For 0.1f, `shortened` is 0.1 and casts back to the same float, so 0.1 is kept rather than
    // 0.10000000149011612.
    value_ = static_cast<float>(shortened) == value ? shortened : static_cast<double>(value);
}

Json::Json(std::string text) : value_(std::make_shared<const std::string>(std::move(text))) {}

Json Json::Array(std::initializer_list<Json> items) {
    Json array;
    array.value_ = std::make_shared<ArrayNode>();
    for (const Json& item : items) array.Add(item);
    return array;
}

Json Json::Object(std::initializer_list<Member> members) {
    Json object;
    object.value_ = std::make_shared<ObjectNode>();
    for (const auto& [key, value] : members) object.Set(key, value);
    return object;
}

std::string Json::AsText(std::string_view fallback) const {
    if (const auto* text = find<const std::string>()) return *text;
    if (const auto* integer = std::get_if<int64_t>(&value_)) return FormatNumber(*integer);
    if (const auto* real = std::get_if<double>(&value_)) return FormatNumber(*real);
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "true" : "false";
    return std::string(fallback);
}

int32_t Json::AsInt32(int32_t fallback) const {
    // Clamped after the 64-bit read: 3000000000 gives 2147483647 instead of wrapping to a negative
    // number.
    return static_cast<int32_t>(std::clamp<int64_t>(AsInt64(fallback), INT32_MIN, INT32_MAX));
}

int64_t Json::AsInt64(int64_t fallback) const {
    const Json number = NumberIn(*this);
    if (const auto* integer = std::get_if<int64_t>(&number.value_)) return *integer;
    if (const auto* real = std::get_if<double>(&number.value_)) return SaturatingCast<int64_t>(*real);
    return fallback;
}

double Json::AsDouble(double fallback) const {
    const Json number = NumberIn(*this);
    if (const auto* integer = std::get_if<int64_t>(&number.value_)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&number.value_)) return *real;
    return fallback;
}

bool Json::AsBool(bool fallback) const {
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
    if (const auto* text = find<const std::string>()) {
        if (const auto spelled = TryParseBool(*text)) return *spelled;
    }
    // Reached by numbers, by texts that spell no boolean, and by nodes without a number, for which
    // the fallback passes through as 1 or 0. The number is not cut to an integer first, so 0.5 is
    // true.
    return AsDouble(fallback ? 1 : 0) != 0;
}

size_t Json::size() const {
    if (const auto* array = find<ArrayNode>()) return array->items.size();
    if (const auto* object = find<ObjectNode>()) return object->members().size();
    return 0;
}

Json Json::operator[](size_t index) const {
    const auto* array = find<ArrayNode>();
    return array && index < array->items.size() ? array->items[index] : Json();
}

// A missing node has no members either, so a chain such as a["b"]["c"] runs on to a missing node
// when "b" is absent.
Json Json::operator[](std::string_view key) const {
    const auto* object = find<ObjectNode>();
    const Json* value = object ? object->Find(key) : nullptr;
    return value ? *value : Json();
}

// Copies the handles, not the nodes: an array among the items is still the one in the tree, and
// editing it edits the tree.
std::vector<Json> Json::items() const {
    const auto* array = find<ArrayNode>();
    return array ? array->items : std::vector<Json>();
}

std::vector<Json::Member> Json::members() const {
    const auto* object = find<ObjectNode>();
    return object ? object->members() : std::vector<Member>();
}

Json::ArrayNode& Json::RequireArray() {
    if (auto* array = find<ArrayNode>()) return *array;
    throw InvalidOperationError("The JSON node is not an array");
}

Json::ObjectNode& Json::RequireObject() {
    if (auto* object = find<ObjectNode>()) return *object;
    throw InvalidOperationError("The JSON node is not an object");
}

void Json::Add(Json value) { RequireArray().items.push_back(NullIfMissing(std::move(value))); }

void Json::Set(size_t index, Json value) {
    std::vector<Json>& items = RequireArray().items;
    if (index >= items.size()) {
        throw OutOfRangeError(fmt::format("Index {} is outside a JSON array of {} items", index, items.size()));
    }
    items[index] = NullIfMissing(std::move(value));
}

void Json::Set(std::string_view key, Json value) { RequireObject().Set(key, NullIfMissing(std::move(value))); }

bool Json::Remove(std::string_view key) { return RequireObject().Remove(key); }

void Json::Clear() {
    if (isArray()) {
        RequireArray().items.clear();
    } else {
        RequireObject().Clear();
    }
}

Json Json::Clone() const { return CloneAt(0); }

Json Json::CloneAt(int depth) const {
    // Shared rather than copied, which is enough because these kinds cannot change.
    if (!isArray() && !isObject()) return *this;
    CheckDepth(depth);
    Json copy = isArray() ? Array() : Object();
    if (const auto* array = find<ArrayNode>()) {
        // A container that sits in two parents is cloned once for each, so the copy no longer
        // shares it.
        for (const Json& item : array->items) copy.Add(item.CloneAt(depth + 1));
    } else if (const auto* object = find<ObjectNode>()) {
        for (const auto& [key, value] : object->members()) copy.Set(key, value.CloneAt(depth + 1));
    }
    return copy;
}

void Json::CheckDepth(int depth) {
    // The outermost container has depth 0, so 256 nested ones pass and the 257th throws. This also
    // ends the walk through a node that holds itself.
    if (depth < kMaxDepth) return;
    throw InvalidOperationError(fmt::format("The JSON node holds itself, or is nested more than {} deep", kMaxDepth));
}

}  // namespace platform
