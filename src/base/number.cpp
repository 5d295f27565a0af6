/*
 * Turns doubles into text and back, and into integers. Both integer conversions share `narrowed`,
 * and `outOfRange` prints its bounds with `numberText`. Input that does not fit is answered by a
 * value: a bound, 0 or `nullopt`.
 */
#include "base/number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/core.h>

#include "base/string_tools.h"

namespace kingdom {
namespace {

template <class Integer>
Integer narrowed(double number) {
    using Limits = std::numeric_limits<Integer>;
    // Comes first: not-a-number fails both comparisons below and would reach the cast.
    if (std::isnan(number)) return 0;
    if (number <= static_cast<double>(Limits::min())) return Limits::min();
    // For 64 bits the largest value becomes 2^63 as a double, one too many, so equality must be
    // caught here too.
    if (number >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(number);
}

}  // namespace

std::string numberText(double number) {
    if (number == 0) return "0";  // also for -0
    // Whole numbers of fewer than fifteen digits, most of those written, are written as they are, without the search
    // for the shortest digits that a fraction needs.
    constexpr double kPlainBelow = 1e14;
    if (std::abs(number) < kPlainBelow && number == std::trunc(number)) {
        std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::int64_t>(number));
        return std::string(digits.data(), end.ptr);
    }
    return fmt::format("{:.14g}", number);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // `from_chars` takes no plus sign: "+5" loses its own and reads as 5, while "+-5" keeps it and
    // fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    double number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // `from_chars` also reads "inf" and "nan", hence the last test.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

double flooredMod(double dividend, double divisor) {
    if (divisor == 0) return 0;
    const double rest = std::fmod(dividend, divisor);
    // -1 by 7 leaves -1, whose sign differs, so 6 comes out; -7 by 7 leaves zero, which must not
    // become 7.
    return rest != 0 && (rest < 0) != (divisor < 0) ? rest + divisor : rest;
}

int toInt(double number) {
    return narrowed<int>(number);
}

std::int64_t toInt64(double number) {
    return narrowed<std::int64_t>(number);
}

std::string outOfRange(std::string_view place, const WholeRange& range) {
    return fmt::format("\"{}\" is no {} from {} to {}", place, range.what, numberText(range.least),
                       numberText(range.most));
}

}  // namespace kingdom
