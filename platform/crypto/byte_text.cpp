#include "platform/crypto/byte_text.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t kNotADigit = 0xFF;
constexpr auto kBase64Values = [] {
    std::array<uint8_t, 256> values;
    values.fill(kNotADigit);
    for (uint8_t value = 0; value < kBase64Digits.size(); ++value) values[kBase64Digits[value]] = value;
    return values;
}();

/// Regroups a stream of bits, highest first.
class BitQueue {
public:
    int size() const { return size_; }

    void Push(uint32_t value, int width) {
        bits_ = bits_ << width | value;
        size_ += width;
    }
    uint8_t Pop(int width) {
        size_ -= width;
        return static_cast<uint8_t>(bits_ >> size_ & ((1u << width) - 1));
    }

private:
    uint32_t bits_ = 0;
    int size_ = 0;
};

}  // namespace

std::string ToHex(ByteSpan bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

std::string ToBase64(ByteSpan bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* digit = text.data();
    BitQueue queue;
    for (const uint8_t byte : bytes) {
        queue.Push(byte, 8);
        while (queue.size() >= 6) *digit++ = kBase64Digits[queue.Pop(6)];
    }
    if (queue.size() > 0) {
        queue.Push(0, 6 - queue.size());
        *digit = kBase64Digits[queue.Pop(6)];
    }
    return text;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    text.remove_suffix(text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);

    Bytes bytes(text.size() * 3 / 4);
    uint8_t* byte = bytes.data();
    BitQueue queue;
    for (const uint8_t digit : AsBytes(text)) {
        if (kBase64Values[digit] == kNotADigit) return std::nullopt;
        queue.Push(kBase64Values[digit], 6);
        if (queue.size() >= 8) *byte++ = queue.Pop(8);
    }
    if (queue.Pop(queue.size()) != 0) return std::nullopt;
    return bytes;
}

}  // namespace platform
