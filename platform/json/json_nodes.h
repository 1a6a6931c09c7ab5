#pragma once

#include <map>

#include "platform/json/json.h"

// What the arrays and objects behind a `Json` are made of. For this folder only.

namespace platform {

struct Json::ArrayNode {
    ~ArrayNode();

    std::vector<Json> items;
};

class Json::ObjectNode {
public:
    ~ObjectNode();

    const std::vector<Member>& members() const { return members_; }
    /// Null when there is no such key.
    const Json* Find(std::string_view key) const;
    void Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    void Clear();

private:
    /// The number of members when there is no such key.
    size_t PositionOf(std::string_view key) const;

    std::vector<Member> members_;
    /// Of all members, or empty while there are few enough to search. A tree, so that no choice of keys makes it slow.
    std::map<std::string, size_t, std::less<>> positions_;
};

}  // namespace platform
