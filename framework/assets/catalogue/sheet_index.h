#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace keln {

/// A map of a catalogue sheet. The entries lie in blocks, in order, and a power-of-two table of eight-byte slots, at
/// most three quarters full and probed linearly, finds them by a mix of the key's hash; the slot holds part of the
/// hash, so keys are compared only when it matches. A catalogue of tens of thousands of records is read at start-up,
/// and with a heap node per record most of that time went to cache misses: the slots of such a sheet stay in the core's
/// cache, and the entries are written in order.
///
/// No order of its own: the sheet keeps the order of its records, and a removal moves the last entry into the gap.
/// Pointers to entries are good until the next removal.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class SheetIndex {
public:
    struct Entry {
        Key key;
        Value value;
        /// Where it lies among the entries.
        uint32_t position = 0;
    };

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// How many keys fit before the slots grow.
    size_t capacity() const { return Limit(slots_.size()); }

    /// Room for `count` keys without growing the slots. The entries grow as they come, in blocks that never move, so
    /// a count read from a damaged file costs the slots and the codes alone.
    void reserve(size_t count) {
        codes_.reserve(count);
        if (count > Limit(slots_.size())) Rehash(CapacityFor(count));
    }

    /// The entry of `key`, made with `value` when it was missing; true when it was made. May grow the table first.
    template <class K>
    std::pair<Entry*, bool> try_emplace(K&& key, Value value) {
        return try_emplace(CodeOf(key), std::forward<K>(key), std::move(value));
    }
    /// The same with the key's `CodeOf`.
    template <class K>
    std::pair<Entry*, bool> try_emplace(uint64_t code, K&& key, Value value) {
        if (entries_.size() + 1 > Limit(slots_.size())) Rehash(CapacityFor(entries_.size() + 1));
        const size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>(code) & mask;
        for (; slots_[i].index != 0; i = (i + 1) & mask) {
            Entry& entry = entries_[slots_[i].index - 1];
            if (slots_[i].tag == Tag(code) && Equal{}(entry.key, key)) return {&entry, false};
        }
        entries_.push_back(Entry{Key(std::forward<K>(key)), std::move(value), static_cast<uint32_t>(entries_.size())});
        codes_.push_back(code);
        slots_[i] = Slot{Tag(code), static_cast<uint32_t>(entries_.size())};
        return {&entries_.back(), true};
    }

    /// What a key is placed by: its hash, mixed so that its low bits vary whatever the hash is like.
    template <class K>
    static uint64_t CodeOf(const K& key) {
        uint64_t x = static_cast<uint64_t>(Hash{}(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }
    /// Asks for the first slot that a key of that code probes, so that the look-ups of several keys wait for memory
    /// together.
    /// Inlined at once: a prefetch has no effect that the optimiser sees, so it would drop a call that holds one.
    [[gnu::always_inline]] void Prefetch(uint64_t code) const {
        if (mask_ != 0) __builtin_prefetch(slots_.data() + (static_cast<size_t>(code) & mask_));
    }

    /// Null when `key` is missing.
    template <class K>
    Entry* find(const K& key) {
        if (entries_.empty()) return nullptr;
        const uint64_t code = CodeOf(key);
        const size_t mask = slots_.size() - 1;
        for (size_t i = static_cast<size_t>(code) & mask; slots_[i].index != 0; i = (i + 1) & mask) {
            Entry& entry = entries_[slots_[i].index - 1];
            if (slots_[i].tag == Tag(code) && Equal{}(entry.key, key)) return &entry;
        }
        return nullptr;
    }
    template <class K>
    const Entry* find(const K& key) const {
        return const_cast<SheetIndex*>(this)->find(key);
    }
    template <class K>
    bool contains(const K& key) const {
        return find(key) != nullptr;
    }

    /// Removes the entry, which must be one of this index.
    void erase(Entry* entry) {
        const uint32_t index = entry->position;
        EraseSlot(SlotOf(index));
        const auto last = static_cast<uint32_t>(entries_.size() - 1);
        if (index != last) {
            entries_[index] = std::move(entries_[last]);
            entries_[index].position = index;
            codes_[index] = codes_[last];
            slots_[SlotOf(last)].index = index + 1;
        }
        entries_.pop_back();
        codes_.pop_back();
    }

    void clear() {
        entries_.clear();
        codes_.clear();
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }

private:
    /// `index` is the entry's position + 1; 0 marks a free slot.
    struct Slot {
        uint32_t tag = 0;
        uint32_t index = 0;
    };

    static constexpr size_t kMinimum = 16;

    /// Keys fill at most three quarters of the slots.
    static size_t Limit(size_t capacity) { return capacity - capacity / 4; }
    static size_t CapacityFor(size_t count) { return std::bit_ceil(std::max(kMinimum, count + count / 3 + 1)); }
    static uint32_t Tag(uint64_t code) { return static_cast<uint32_t>(code >> 32); }

    /// The slot that holds the entry at `index`.
    size_t SlotOf(uint32_t index) const {
        const size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>(codes_[index]) & mask;
        while (slots_[i].index != index + 1) i = (i + 1) & mask;
        return i;
    }

    /// Backward shift: a later slot of the run moves into the hole unless its home lies after the hole, so that no
    /// tombstones pile up.
    void EraseSlot(size_t hole) {
        const size_t mask = slots_.size() - 1;
        for (size_t next = (hole + 1) & mask; slots_[next].index != 0; next = (next + 1) & mask) {
            const size_t home = static_cast<size_t>(codes_[slots_[next].index - 1]) & mask;
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole] = Slot{};
    }

    void Rehash(size_t capacity) {
        slots_.assign(capacity, Slot{});
        const size_t mask = mask_ = capacity - 1;
        for (uint32_t index = 0; index < codes_.size(); ++index) {
            size_t i = static_cast<size_t>(codes_[index]) & mask;
            while (slots_[i].index != 0) i = (i + 1) & mask;
            slots_[i] = Slot{Tag(codes_[index]), index + 1};
        }
    }

    std::deque<Entry> entries_;
    /// The mixed hash of each entry, beside it.
    std::vector<uint64_t> codes_;
    std::vector<Slot> slots_;
    /// The number of slots − 1, 0 before the first.
    size_t mask_ = 0;
};

}  // namespace keln
