#include "platform/core/number_pattern.h"

#include <algorithm>

namespace platform::detail {
namespace {

enum class Symbol { Zero, Hash, Point, Comma, Percent, PerMille, Exponent, SectionEnd, Literal };

struct Token {
    Symbol symbol;
    /// Without the quotes or the backslash, for a literal that has them.
    std::string_view text;
};

std::string_view Take(std::string_view& pattern, size_t size) {
    const std::string_view taken = pattern.substr(0, size);
    pattern.remove_prefix(taken.size());
    return taken;
}

/// A quote that is never closed runs to the end.
Token TakeQuoted(std::string_view& pattern) {
    const std::string_view quote = Take(pattern, 1);
    const std::string_view text = Take(pattern, pattern.find(quote));
    Take(pattern, 1);
    return {Symbol::Literal, text};
}

/// The letter is an exponent only before zeros, with or without a sign between.
Token TakeExponentOrLetter(std::string_view& pattern) {
    const size_t firstZero = pattern.substr(0, 2).find_first_of("+-") == 1 ? 2 : 1;
    const size_t end = std::min(pattern.find_first_not_of('0', firstZero), pattern.size());
    if (end > firstZero) return {Symbol::Exponent, Take(pattern, end)};
    return {Symbol::Literal, Take(pattern, 1)};
}

Token TakeToken(std::string_view& pattern) {
    constexpr std::string_view kPerMille = "‰";
    switch (pattern.front()) {
        case '0':
            return {Symbol::Zero, Take(pattern, 1)};
        case '#':
            return {Symbol::Hash, Take(pattern, 1)};
        case '.':
            return {Symbol::Point, Take(pattern, 1)};
        case ',':
            return {Symbol::Comma, Take(pattern, 1)};
        case '%':
            return {Symbol::Percent, Take(pattern, 1)};
        case ';':
            return {Symbol::SectionEnd, Take(pattern, 1)};
        case 'E':
        case 'e':
            return TakeExponentOrLetter(pattern);
        case '\'':
        case '"':
            return TakeQuoted(pattern);
        case '\\':
            pattern.remove_prefix(1);
            return {Symbol::Literal, Take(pattern, 1)};
        default:
            if (pattern.starts_with(kPerMille)) return {Symbol::PerMille, Take(pattern, kPerMille.size())};
            return {Symbol::Literal, Take(pattern, 1)};
    }
}

std::string_view TakeSection(std::string_view& pattern) {
    const std::string_view whole = pattern;
    size_t size = 0;
    while (!pattern.empty() && TakeToken(pattern).symbol != Symbol::SectionEnd) size = whole.size() - pattern.size();
    return whole.substr(0, size);
}

/// One of the up to three patterns between semicolons, with what it asks of the value.
class Section {
public:
    explicit Section(std::string_view pattern) : pattern_(pattern) {
        while (!pattern.empty()) Measure(TakeToken(pattern).symbol);
        scale_ -= 3 * commasAfterDigits_;
    }

    /// Scales and rounds `value` to the digits that are shown. Returns the exponent, if the pattern has one.
    int Fit(DecimalDigits& value) const {
        value.MultiplyByPowerOfTen(scale_);
        if (hasExponent_) return value.ToMantissa(wholePlaces_, fractionPlaces_);
        value.RoundToDecimals(fractionPlaces_);
        return 0;
    }

    void Append(std::string& text, const DecimalDigits& value, int exponent) const {
        const int wholeDigits = std::max(value.wholeDigits(), minWholeDigits_);
        const int fractionDigits = std::max(value.fractionDigits(), minFractionDigits_);
        int place = wholePlaces_ - 1;
        int nextDigit = wholeDigits - 1;
        // Digits that have no place of their own come out at the first place, or before the point.
        const auto appendDownTo = [&](int power) {
            for (; nextDigit >= std::max(power, -fractionDigits); --nextDigit) {
                value.AppendDigit(text, nextDigit, grouped_);
            }
        };
        bool pastPoint = false;
        for (std::string_view rest = pattern_; !rest.empty();) {
            const Token token = TakeToken(rest);
            if (token.symbol == Symbol::Zero || token.symbol == Symbol::Hash) {
                appendDownTo(place--);
            } else if (token.symbol == Symbol::Point) {
                appendDownTo(0);
                if (!pastPoint && fractionDigits > 0) text += '.';
                pastPoint = true;
            } else if (token.symbol == Symbol::Exponent) {
                const auto minDigits = static_cast<int>(std::ranges::count(token.text, '0'));
                AppendExponent(text, token.text[0], exponent, minDigits, token.text[1] == '+');
            } else if (token.symbol != Symbol::Comma) {
                text += token.text;
            }
        }
    }

private:
    void Measure(Symbol symbol) {
        if (symbol == Symbol::Zero || symbol == Symbol::Hash) AddPlace(symbol == Symbol::Zero);
        if (symbol == Symbol::Point) hasPoint_ = true;
        if (symbol == Symbol::Comma && wholePlaces_ > 0 && !hasPoint_) ++commasAfterDigits_;
        if (symbol == Symbol::Percent) scale_ += 2;
        if (symbol == Symbol::PerMille) scale_ += 3;
        if (symbol == Symbol::Exponent) hasExponent_ = true;
    }

    /// Every place between a required one and the point is required too.
    void AddPlace(bool required) {
        if (hasPoint_) {
            ++fractionPlaces_;
            if (required) minFractionDigits_ = fractionPlaces_;
            return;
        }
        ++wholePlaces_;
        if (required || minWholeDigits_ > 0) ++minWholeDigits_;
        if (commasAfterDigits_ > 0) grouped_ = true;
        commasAfterDigits_ = 0;
    }

    std::string_view pattern_;
    int wholePlaces_ = 0;
    int fractionPlaces_ = 0;
    int minWholeDigits_ = 0;
    int minFractionDigits_ = 0;
    int commasAfterDigits_ = 0;
    /// The power of ten by which the value is multiplied.
    int scale_ = 0;
    bool grouped_ = false;
    bool hasPoint_ = false;
    bool hasExponent_ = false;
};

}  // namespace

void AppendByPattern(std::string& text, const DecimalDigits& value, std::string_view pattern) {
    const std::string_view general = TakeSection(pattern);
    const std::string_view forNegative = TakeSection(pattern);
    const std::string_view forZero = TakeSection(pattern);

    const bool hasOwnSign = value.negative() && !forNegative.empty();
    Section section(hasOwnSign ? forNegative : general);
    DecimalDigits shown = value;
    const int exponent = section.Fit(shown);
    if (shown.isZero()) section = Section(forZero.empty() ? general : forZero);

    if (shown.negative() && !hasOwnSign) text += '-';
    section.Append(text, shown, exponent);
}

}  // namespace platform::detail
