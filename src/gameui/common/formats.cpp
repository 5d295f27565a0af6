/*
 * Turns numbers, durations and dates into display text or time stamps, and checks typed text. The
 * functions keep no state: words come from the language catalogue, and the device's time zone from
 * the director's clocks. Input that cannot be shown or parsed ends in a fixed result, such as "0",
 * an empty optional or a count of 0, and not in an error.
 */
#include "gameui/common/formats.h"

#include <array>
#include <chrono>
#include <cmath>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/number.h"
#include "base/string_tools.h"
#include "engine/director.h"

namespace kingdom::UICommon {
namespace {

constexpr std::array<std::string_view, 10> kNumerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr double kLargestPlainCount = 10000;
constexpr double kServerZoneHours = 8;
constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestPassword = 20;

struct TimeUnit {
    double seconds;
    std::string_view key;
};
// Largest unit first, since showTime takes each unit out of what the larger ones left.
constexpr TimeUnit kTimeUnits[] = {{kSecondsPerDay, "time.tian"},
                                   {kSecondsPerHour, "time.xiaoshi"},
                                   {kSecondsPerMinute, "time.fen"},
                                   {1, "time.miao"}};

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAddressCharacter(char c) {
    return isLetterOrDigit(c) || c == '.' || c == '%' || c == '+' || c == '-';
}

/// Whether `text` begins with a name, a dot and two letters or digits.
bool startsWithDomain(std::string_view text) {
    // The bound leaves two characters to read after a dot. "b.co" passes at its dot; ".com" fails,
    // because a dot at the start has no name before it.
    for (std::size_t at = 0; at + 2 < text.size() && isAddressCharacter(text[at]); ++at) {
        if (at > 0 && text[at] == '.' && isLetterOrDigit(text[at + 1]) && isLetterOrDigit(text[at + 2])) return true;
    }
    return false;
}

}  // namespace

std::string formatNum(double num) {
    if (!std::isfinite(num)) return numberText(num);
    const double whole = std::trunc(num);
    // The sign is left off here and put back at the end, so that it does not count as a digit when
    // grouping: -1234.5 becomes "1234", then "-1,234".
    std::string text = num > whole && num > 0 ? fmt::format("{:.2f}", num) : fmt::format("{:.0f}", std::abs(whole));
    // Works leftwards from the decimal point, or from the end when there is none: "1234567.50"
    // becomes "1234,567.50", then "1,234,567.50".
    for (std::size_t at = std::min(text.find('.'), text.size()); at > 3;) text.insert(at -= 3, ",");
    return whole < 0 ? "-" + text : text;
}

std::string transformBagNum(const TextValue& value) {
    const std::optional<double> count = value.number();
    if (!count) return value.text();
    return *count > kLargestPlainCount ? lang("parseNum", *count) : numberText(*count);
}

std::optional<std::string_view> getChineseNum(double num) {
    // Written as a negated range so that NaN is turned down too; fractions fail the second test.
    if (!(num >= 1 && num <= kNumerals.size()) || num != std::floor(num)) return std::nullopt;
    return kNumerals[toInt(num) - 1];
}

std::string toNumberStr(double num) {
    if (!(num >= 1 && num <= 99) || num != std::floor(num)) return "0";
    // A single ten is written without a leading one, and a unit digit of 0 adds nothing: 13 gives
    // 十三, 20 gives 二十, 25 gives 二十五.
    const int tens = toInt(num) / 10;
    std::string text;
    if (tens > 1) text += kNumerals[tens - 1];
    if (tens > 0) text += kNumerals.back();
    return text += getChineseNum(toInt(num) % 10).value_or("");
}

bool isINF(double value) {
    return std::isinf(value);
}

bool isNAN(double value) {
    return std::isnan(value);
}

std::optional<double> toNumber(std::string_view key, std::optional<double> fallback) {
    const std::optional<std::string_view> text = findText(key);
    // A text equal to its own key counts as missing and gives the fallback.
    return text && *text != key ? parseNumber(*text) : fallback;
}

std::string showTime(double seconds) {
    double left = seconds > 0 && std::isfinite(seconds) ? std::ceil(seconds) : 0;
    std::string text;
    int shown = 0;
    for (const TimeUnit& unit : kTimeUnits) {
        const double count = std::floor(left / unit.seconds);
        left -= count * unit.seconds;
        // Skips empty units only until one has been shown, and never the seconds. So 3605 gives
        // one hour and zero minutes, and 0 gives zero seconds.
        if (count == 0 && shown == 0 && unit.seconds > 1) continue;
        text += numberText(count) + lang(unit.key);
        if (++shown == 2) break;
    }
    return text;
}

std::optional<double> reallyTime(std::string_view date, int hour, int minute, int second) {
    using namespace std::chrono;
    // Only the first eight characters are read; anything after them is ignored.
    if (date.size() < 8 || !checkNum(date.substr(0, 8))) return std::nullopt;
    const auto field = [date](std::size_t first, std::size_t size) {
        return toInt(parseNumber(date.substr(first, size)).value_or(0));
    };
    // A month or day out of range carries over, as the platform's calendar does it.
    const year_month month = year{field(0, 4)} / January + months{field(4, 2) - 1};
    // Counts days on from the first of the month, so "20260230" lands on 2 March 2026.
    const auto dayNumber = sys_days{month / 1}.time_since_epoch().count() + field(6, 2) - 1;
    const double local =
        static_cast<double>(dayNumber) * kSecondsPerDay + hour * kSecondsPerHour + minute * kSecondsPerMinute + second;

    // The offset depends on the stamp that is sought; the second look settles it next to a change of daylight saving.
    const Clocks& clocks = Director::current().clocks();
    return local - clocks.utcOffset(local - clocks.utcOffset(local));
}

double setTimeOffset() {
    const double reading = flooredMod(Director::current().clocks().utcOffset(0), kSecondsPerDay);
    // At UTC+5:30 the reading is 19800 seconds, which gives 2.5 hours. At UTC-5 it wraps round to
    // 19:00, which gives -11.
    return kServerZoneHours - std::floor(reading / kSecondsPerMinute) * kSecondsPerMinute / kSecondsPerHour;
}

bool checkIsGoodEamil(std::string_view text) {
    // Starts at 1 so that a character before the "@" exists, and goes on to later ones when one
    // fails.
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == '@' && isAddressCharacter(text[at - 1]) && startsWithDomain(text.substr(at + 1))) return true;
    }
    return false;
}

bool checkIsGoodPWD(std::string_view text) {
    return text.size() >= kShortestPassword && text.size() <= kLongestPassword;
}

bool checkNum(std::string_view text) {
    // The test for empty is needed because all_of holds for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool checkNone(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace kingdom::UICommon
