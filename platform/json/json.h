#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// A handle to a JSON node. Copies name the same node, which lives as long as any handle or parent holds it, so a
/// child is edited in place and may sit in several parents. Objects keep their members in the order of insertion.
///
///     Json form = Json::Object({{"method", "toast"}, {"guid", 7}});
///     form.Set("tags", Json::Array());
///     form["tags"].Add("new");
///     int64_t id = reply["user"]["id"].AsInt64();      // 0 when there is no such member
///
/// Reading never throws and never inserts: what is absent is a missing node, which is not null. Any number of threads
/// may read a tree that nobody changes. A node put inside itself cannot be written, nor freed until it is taken out.
class Json {
public:
    enum class Kind { Missing, Null, Bool, Integer, Real, Text, Array, Object };
    using Member = std::pair<std::string, Json>;

    /// How many arrays and objects may lie inside one another in what is parsed, written or cloned.
    static constexpr int kMaxDepth = 256;

    /// A missing node.
    Json() = default;
    Json(std::nullptr_t) : value_(nullptr) {}
    /// An unsigned value past the range of int64 becomes a real.
    template <std::integral Int>
    Json(Int value) {
        if constexpr (std::same_as<Int, bool>) {
            value_ = value;
        } else if (std::in_range<int64_t>(value)) {
            value_ = static_cast<int64_t>(value);
        } else {
            value_ = static_cast<double>(value);
        }
    }
    /// Keeps the float's short text: 0.1f is written as 0.1.
    Json(float value);
    Json(double value) : value_(value) {}
    Json(std::string text);
    Json(std::string_view text) : Json(std::string(text)) {}
    Json(const char* text) : Json(text ? Json(std::string(text)) : Json(nullptr)) {}

    static Json Array(std::initializer_list<Json> items = {});
    static Json Object(std::initializer_list<Member> members = {});

    Json(const Json&) = default;
    /// Leaves `other` missing.
    Json(Json&& other) noexcept : value_(std::exchange(other.value_, {})) {}
    /// Points this handle at another node. `parent["key"] = value` would change nothing, and does not compile.
    Json& operator=(Json other) & noexcept {
        value_.swap(other.value_);
        return *this;
    }

    /// Strict JSON, but that a byte-order mark is skipped and malformed UTF-8 reads as U+FFFD. A repeated key keeps
    /// its first place and its last value. Throws a `FormatError`, which quotes nothing of the text.
    static Json Parse(std::string_view text);
    /// Gives a missing node instead.
    static Json TryParse(std::string_view text);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isMissing() const { return kind() == Kind::Missing; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isText() const { return kind() == Kind::Text; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    /// Numbers, booleans and texts convert to each other: "12" is 12, true is 1 and "true", 2.9 is the integer 2, and
    /// an integer out of range saturates. Any other node, and a text that does not read so, gives `fallback`.
    std::string AsText(std::string_view fallback = {}) const;
    int32_t AsInt32(int32_t fallback = 0) const;
    int64_t AsInt64(int64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    bool AsBool(bool fallback = false) const;

    /// The number of an array's items or an object's members; 0 for other nodes.
    size_t size() const;
    Json operator[](size_t index) const;
    Json operator[](std::string_view key) const;
    bool Contains(std::string_view key) const { return !(*this)[key].isMissing(); }
    /// Snapshots, so the node may change or go during a walk. Empty for a node of another kind.
    std::vector<Json> items() const;
    std::vector<Member> members() const;

    /// Changing a node of the wrong kind is an `InvalidOperationError`. A missing `value` is stored as null.
    void Add(Json value);
    /// An index that the array does not have is an `OutOfRangeError`.
    void Set(size_t index, Json value);
    /// A key that is already there keeps its place.
    void Set(std::string_view key, Json value);
    /// False when there was no such key.
    bool Remove(std::string_view key);
    void Clear();

    /// These three throw an `InvalidOperationError` beyond `kMaxDepth`, and so for a node inside itself.
    Json Clone() const;
    /// Always valid JSON: a missing node and a number that is not finite are null, malformed UTF-8 is U+FFFD.
    std::string ToString() const;
    std::string ToIndentedString() const;

private:
    struct ArrayNode;
    class ObjectNode;
    class Writer;

    template <class Node>
    Node* find() const {
        const auto* node = std::get_if<std::shared_ptr<Node>>(&value_);
        return node ? node->get() : nullptr;
    }
    ArrayNode& RequireArray();
    ObjectNode& RequireObject();
    Json CloneAt(int depth) const;
    static void CheckDepth(int depth);

    /// In the order of `Kind`. Only arrays and objects can change, so the small kinds need no node of their own.
    std::variant<std::monostate, std::nullptr_t, bool, int64_t, double, std::shared_ptr<const std::string>,
                 std::shared_ptr<ArrayNode>, std::shared_ptr<ObjectNode>>
        value_;
};

}  // namespace platform
