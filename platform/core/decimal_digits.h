#pragma once

#include <string>

#include "platform/core/number_format.h"

namespace platform::detail {

/// A finite number as a sign and decimal digits, so that formatting scales and rounds it without binary error.
/// A digit is addressed by its power of ten: 0 is the units, -1 the tenths.
class DecimalDigits {
public:
    explicit DecimalDigits(Number::Integer integer);
    /// These take the fewest digits that read back as the same value.
    explicit DecimalDigits(float real);
    explicit DecimalDigits(double real);

    bool negative() const { return negative_; }
    bool isZero() const { return count_ == 0; }
    /// The digits from the first to the last that is not 0.
    int significantDigits() const { return count_; }
    /// The digits before the point, none for a value below 1, and after it.
    int wholeDigits() const;
    int fractionDigits() const;

    void MultiplyByPowerOfTen(int power);
    /// A half goes away from zero. A result of zero is not negative.
    void RoundToDecimals(int decimals);
    /// Rounds to `whole + decimals` significant digits and moves the point behind the first `whole` of them. Returns
    /// the exponent that makes up for the move.
    int ToMantissa(int whole, int decimals);

    /// With `grouped`, a comma follows the digit of the thousands, the millions and so on.
    void AppendDigit(std::string& text, int power, bool grouped = false) const;

private:
    void ReadScientific(std::string_view text);
    void DropTrailingZeros();

    static constexpr int kMaxDigits = 20;

    char digits_[kMaxDigits] = {};
    int count_ = 0;
    /// The value is 0.digits times ten to this; 0 for zero.
    int point_ = 0;
    bool negative_ = false;
};

/// Writes `letter`, the sign (a plus only with `showPlus`), and the exponent in at least `minDigits` digits.
void AppendExponent(std::string& text, char letter, int exponent, int minDigits, bool showPlus);

}  // namespace platform::detail
