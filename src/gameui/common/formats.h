#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/lang.h"

/// Numbers, durations and dates as screens show them, and checks of what the player types.
namespace kingdom::UICommon {

/// With thousands separators. A positive fraction is rounded to two decimals; a negative one is dropped.
std::string formatNum(double num);
/// A text stays as it is, even one of digits.
inline std::string formatNum(std::string_view text) {
    return std::string(text);
}

/// A count, or a text that spells one, shortened once it is above 10000. Any other text stays as it is.
std::string transformBagNum(const TextValue& value);

/// The Chinese numeral for 1 to 99, and "0" for anything else.
std::string toNumberStr(double num);
/// The Chinese numeral for 1 to 10.
std::optional<std::string_view> getChineseNum(double num);

bool isINF(double value);
bool isNAN(double value);

/// The number that the catalogue holds under `key`: `fallback` when it has no text, nothing when that is no number.
std::optional<double> toNumber(std::string_view key, std::optional<double> fallback = {});

/// An index that has left the range comes back in at the other end.
template <class T>
constexpr T numberRound(T val, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return val < min ? max : val > max ? min : val;
}

/// The smallest and the largest of their arguments; nothing of none.
template <class... Numbers>
constexpr std::optional<double> getMinNum(Numbers... numbers) {
    if constexpr (sizeof...(Numbers) == 0) {
        return std::nullopt;
    } else {
        return std::min({static_cast<double>(numbers)...});
    }
}
template <class... Numbers>
constexpr std::optional<double> getMaxNum(Numbers... numbers) {
    const std::optional<double> negated = getMinNum(-static_cast<double>(numbers)...);
    return negated ? std::optional(-*negated) : std::nullopt;
}

/// A duration, rounded up to seconds, in its two largest units. One below 0 counts as 0.
std::string showTime(double seconds);
/// The time stamp of a date ("20260107") and clock time in the device's time zone; nothing for a malformed date.
std::optional<double> reallyTime(std::string_view date, int hour = 12, int minute = 0, int second = 0);
/// The hours that the server's zone, UTC+8, is ahead of the device's. Only the clock reading counts, not the date,
/// so a zone west of Greenwich comes out a day short.
double setTimeOffset();

/// Whether something like an e-mail address stands anywhere in the text.
bool checkIsGoodEamil(std::string_view text);
/// 6 to 20 bytes.
bool checkIsGoodPWD(std::string_view text);
/// One digit or more, and nothing else.
bool checkNum(std::string_view text);
/// Empty or all spaces; a tab or a line break counts as content.
bool checkNone(std::string_view text);

}  // namespace kingdom::UICommon
