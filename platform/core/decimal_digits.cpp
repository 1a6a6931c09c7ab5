#include "platform/core/decimal_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/core/number_parse.h"

namespace platform::detail {
namespace {

using ScientificBuffer = std::array<char, 32>;

template <class Real>
std::string_view WriteScientific(Real real, ScientificBuffer&& buffer) {
    const auto written = std::to_chars(buffer.begin(), buffer.end(), real, std::chars_format::scientific);
    return {buffer.data(), written.ptr};
}

}  // namespace

DecimalDigits::DecimalDigits(Number::Integer integer) : negative_(integer.negative) {
    count_ = static_cast<int>(std::to_chars(digits_, digits_ + kMaxDigits, integer.magnitude).ptr - digits_);
    point_ = count_;
    DropTrailingZeros();
}

DecimalDigits::DecimalDigits(float real) { ReadScientific(WriteScientific(real, {})); }
DecimalDigits::DecimalDigits(double real) { ReadScientific(WriteScientific(real, {})); }

void DecimalDigits::ReadScientific(std::string_view text) {
    const size_t letter = text.find('e');
    negative_ = text.starts_with('-');
    for (const char character : text.substr(0, letter)) {
        if (character != '-' && character != '.') digits_[count_++] = character;
    }
    point_ = ParseNumber<int>(text.substr(letter + 1)) + 1;
    DropTrailingZeros();
}

void DecimalDigits::DropTrailingZeros() {
    while (count_ > 0 && digits_[count_ - 1] == '0') --count_;
    if (isZero()) point_ = 0;
}

int DecimalDigits::wholeDigits() const { return std::max(point_, 0); }
int DecimalDigits::fractionDigits() const { return std::max(count_ - point_, 0); }

void DecimalDigits::MultiplyByPowerOfTen(int power) {
    if (!isZero()) point_ += power;
}

void DecimalDigits::RoundToDecimals(int decimals) {
    const int kept = point_ + decimals;
    const bool roundsUp = kept >= 0 && kept < count_ && digits_[kept] >= '5';
    count_ = std::clamp(kept, 0, count_);
    if (roundsUp) {
        while (count_ > 0 && digits_[count_ - 1] == '9') --count_;
        if (count_ == 0) {
            digits_[count_++] = '0';
            ++point_;
        }
        ++digits_[count_ - 1];
    }
    DropTrailingZeros();
    if (isZero()) negative_ = false;
}

int DecimalDigits::ToMantissa(int whole, int decimals) {
    RoundToDecimals(whole + decimals - point_);
    const int exponent = isZero() ? 0 : point_ - whole;
    MultiplyByPowerOfTen(-exponent);
    return exponent;
}

void DecimalDigits::AppendDigit(std::string& text, int power, bool grouped) const {
    const int index = point_ - 1 - power;
    text += index >= 0 && index < count_ ? digits_[index] : '0';
    if (grouped && power > 0 && power % 3 == 0) text += ',';
}

void AppendExponent(std::string& text, char letter, int exponent, int minDigits, bool showPlus) {
    text += letter;
    if (exponent < 0 || showPlus) text += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(std::abs(exponent));
    text.append(std::max(minDigits - static_cast<int>(digits.size()), 0), '0').append(digits);
}

}  // namespace platform::detail
