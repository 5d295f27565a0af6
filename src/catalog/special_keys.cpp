/*
 * Turns a number into display text for the three special keys, and checks the unit words that
 * shortened numbers need. formatSpecialKey looks the key up in a small table of functions that
 * share one signature, so a new key needs a function and a row. The words around the numbers come
 * from the catalogue through lang, while the decimal mark, the step between units and the server's
 * time come from the TextCatalog that is passed in.
 */
#include "catalog/special_keys.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/number.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "catalog/text_catalog.h"

namespace kingdom {
namespace {

constexpr double kShortenedFrom = 10000;

/// Digits are cut off, never rounded up, so that a player never seems to have more than they do.
std::string shortNumber(const TextCatalog& texts, double number) {
    const double size = std::floor(std::abs(number));
    // Written as a negation so that NaN, which fails every comparison, also leaves here.
    if (!(size >= kShortenedFrom) || std::isinf(size)) return numberText(std::trunc(number));

    // The units are views into this string, so it must outlive them.
    const std::string unitList = lang(kNumberUnitsKey);
    const auto units = split(unitList, ',');
    const double step = texts.locale().eastAsian ? 10000 : 1000;
    std::size_t unit = 0;
    double unitSize = step;
    // Stops at the last unit, so still larger numbers just get more digits. With "K,M,B,T" and a
    // step of 1000, 12345678 moves on once, to M.
    for (; unit + 1 < units.size() && size >= unitSize * step; ++unit) unitSize *= step;

    const double precision = size < 10 * unitSize ? 100 : 10;
    // Cuts the magnitude and then restores the sign, as floor would push a negative number away
    // from zero. 12345678 gives floor(123.4) / 10, so "12.3M"; 1234567, below ten units, keeps two
    // decimals: "1.23M".
    std::string digits = numberText(std::copysign(std::floor(size / (unitSize / precision)) / precision, number));
    std::replace(digits.begin(), digits.end(), '.', texts.locale().decimalMark);
    return digits.append(units[unit]);
}

std::string duration(const TextCatalog&, double seconds) {
    const std::int64_t total = std::max<std::int64_t>(0, toInt64(seconds));
    // The hours wrap at 24 because the days are told apart: 93784 seconds are 1 day and 02:03:04.
    const std::string clock = fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60);
    const std::int64_t days = total / toInt64(kSecondsPerDay);
    return days > 0 ? lang("format.daysAndClock", days, clock) : clock;
}

std::string timeSince(const TextCatalog& texts, double stamp) {
    const double passed = texts.serverTime() - stamp;
    if (passed >= kSecondsPerDay) return lang("format.daysAgo", std::floor(passed / kSecondsPerDay));
    if (passed >= kSecondsPerHour) return lang("format.hoursAgo", std::floor(passed / kSecondsPerHour));
    if (passed >= kSecondsPerMinute) return lang("format.minutesAgo", std::floor(passed / kSecondsPerMinute));
    // A stamp in the future gives a negative difference and ends here too.
    return lang("format.justNow");
}

struct SpecialKey {
    std::string_view key;
    std::string (*format)(const TextCatalog&, double);
};

constexpr SpecialKey kSpecialKeys[] = {{"parseNum", shortNumber}, {"time", duration}, {"dateDiff", timeSince}};

}  // namespace

std::string faultOfNumberUnits(std::string_view units) {
    const std::vector<std::string_view> words = split(units, ',');
    for (auto word = words.begin(); word != words.end(); ++word) {
        const std::string_view unit = trimmed(*word);
        const auto position = word - words.begin() + 1;
        if (unit.empty()) return fmt::format("its unit {} is blank", position);
        // After the digits, a digit or sign would read as part of the number.
        if (unit.find_first_of("0123456789+-") != std::string_view::npos) {
            return fmt::format("its unit \"{}\" holds a digit or a sign", unit);
        }
        // Looks only at the words before this one, so the second of two equal units is the one
        // reported.
        if (std::any_of(words.begin(), word, [unit](std::string_view before) { return trimmed(before) == unit; })) {
            return fmt::format("its unit \"{}\" stands for two sizes", unit);
        }
    }
    return "";
}

std::optional<std::string> formatSpecialKey(const TextCatalog& texts, std::string_view key, const TextValue& value) {
    for (const SpecialKey& special : kSpecialKeys) {
        if (special.key != key) continue;
        const auto number = value.number();
        return number ? special.format(texts, *number) : value.text();
    }
    return std::nullopt;
}

}  // namespace kingdom
