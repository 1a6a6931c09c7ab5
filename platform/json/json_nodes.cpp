/*
 * Stores and frees what array and object nodes hold. An object is a vector in insertion order,
 * joined by a tree from key to position once it outgrows a linear search; PositionOf hides which
 * of the two answers, and Set and Remove keep them in step. The destructors pass children to
 * Release, so that deep nesting does not use up the stack.
 */
#include "platform/json/json_nodes.h"

#include <algorithm>

namespace platform {
namespace {

constexpr size_t kMaxSearchedMembers = 16;

/// Lets go of a dying node's child without recursing: the outermost call works off what the inner ones hand it.
void Release(Json& child) {
    thread_local std::vector<Json>* handedOver = nullptr;
    if (!child.isArray() && !child.isObject()) return;
    if (handedOver) {
        handedOver->push_back(std::move(child));
        return;
    }
    std::vector<Json> waiting;
    handedOver = &waiting;
    // When this is the last handle, the child's destructor runs here and its own containers land
    // in `waiting`.
    child = Json();
    while (!waiting.empty()) {
        // Taken out before it dies at the end of the turn, as its destructor may push onto
        // `waiting`.
        const Json last = std::move(waiting.back());
        waiting.pop_back();
    }
    handedOver = nullptr;
}

}  // namespace

Json::ArrayNode::~ArrayNode() {
    for (Json& item : items) Release(item);
}

Json::ObjectNode::~ObjectNode() {
    for (Member& member : members_) Release(member.second);
}

size_t Json::ObjectNode::PositionOf(std::string_view key) const {
    if (positions_.empty()) return std::ranges::find(members_, key, &Member::first) - members_.begin();
    const auto found = positions_.find(key);
    return found == positions_.end() ? members_.size() : found->second;
}

const Json* Json::ObjectNode::Find(std::string_view key) const {
    const size_t position = PositionOf(key);
    return position < members_.size() ? &members_[position].second : nullptr;
}

void Json::ObjectNode::Set(std::string_view key, Json value) {
    if (const size_t position = PositionOf(key); position < members_.size()) {
        members_[position].second = std::move(value);
        return;
    }
    members_.emplace_back(key, std::move(value));
    if (positions_.empty() && members_.size() <= kMaxSearchedMembers) return;
    // The 17th member finds the index empty and enters all 17; later ones enter only themselves.
    for (size_t position = positions_.size(); position < members_.size(); ++position) {
        positions_.emplace(members_[position].first, position);
    }
}

bool Json::ObjectNode::Remove(std::string_view key) {
    const size_t removed = PositionOf(key);
    if (removed == members_.size()) return false;
    positions_.erase(members_[removed].first);
    // Members after the gap move down by one, so removing position 2 makes the old 3 the new 2.
    for (auto& entry : positions_) {
        if (entry.second > removed) --entry.second;
    }
    members_.erase(members_.begin() + static_cast<ptrdiff_t>(removed));
    return true;
}

void Json::ObjectNode::Clear() {
    members_.clear();
    positions_.clear();
}

}  // namespace platform
