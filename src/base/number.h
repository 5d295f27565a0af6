#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clocks.h"

/// The game's numbers are doubles, in the protocol and in the tables alike. These print, read and narrow them.
namespace kingdom {

/// At most 14 significant digits, and no decimal point on a whole number: "2", "6.5", "1e+15".
std::string numberText(double number);

/// A finite decimal number that fills `text`, blanks around it aside.
std::optional<double> parseNumber(std::string_view text);

/// The remainder with the divisor's sign; 0 for a divisor of 0.
double flooredMod(double dividend, double divisor);

/// Cut towards zero and held to the type's range; 0 for not-a-number. A plain cast of a server's number is undefined.
int toInt(double number);
std::int64_t toInt64(double number);

/// Where a number read from outside must lie before it goes into integer arithmetic or a loop: a whole number from
/// `least` to `most`. A value out of its range is damage, as one of the wrong kind is; `what` names it in the message.
struct WholeRange {
    double least = 0;
    double most = 0;
    std::string_view what;

    bool holds(double number) const { return number >= least && number <= most && number == std::trunc(number); }
};

/// `number` when the range holds it; nothing for a fraction, one out of range, or not-a-number.
inline std::optional<double> wholeWithin(double number, const WholeRange& range) {
    if (!range.holds(number)) return std::nullopt;
    return number;
}

/// Says that the value at `place` lies outside `range`: "\"clock.day\" is no day from 0 to 2932896".
std::string outOfRange(std::string_view place, const WholeRange& range);

/// The ranges of the numbers that are counted with.
namespace whole {

/// The most that an `int` holds, so a count can be narrowed and compared without a cast that is undefined.
inline constexpr double kMostInt = 2147483647;
/// The last second of the year 9999: far beyond any game, and still exact in a double after a day is added.
inline constexpr double kLatestTime = 253402300799;
inline constexpr double kLatestDay = 2932896;  // whole days to kLatestTime
/// The most that a double holds with every whole number below it: 2^53 - 1.
inline constexpr double kMostExact = 9007199254740991;

/// Something of which there are `most` at most, such as a count of failures or a level.
constexpr WholeRange count(double most = kMostInt) {
    return {0, most, "count"};
}
/// Of a resource, experience or power: however large a player's grows, it is reckoned to the unit.
inline constexpr WholeRange amount{0, kMostExact, "amount"};
/// Of a thing, a player or a row; 0, which stands for none, is none of them.
inline constexpr WholeRange id{1, kMostInt, "id"};
/// Seconds since 1970, UTC.
inline constexpr WholeRange timeStamp{0, kLatestTime, "time stamp"};
/// Days since 1970.
inline constexpr WholeRange day{0, kLatestDay, "day"};
/// Seconds after which something comes round again. A shorter one would not move the clock.
inline constexpr WholeRange period{1, kLatestTime, "period in seconds"};

/// Of a number that a rule takes up to `times` over into one within `total`, such as the price of one of ten draws or
/// the experience that each flower brings: so that the product lies within `total` too.
inline WholeRange timesWithin(const WholeRange& total, double times) {
    return {std::ceil(total.least / times), std::floor(total.most / times), total.what};
}

/// `count` with `more` added, held at the top of `count()`: a count that is full stays full, and reads again.
inline double addedTo(double count, double more) {
    return std::min(count + more, kMostInt);
}

}  // namespace whole

}  // namespace kingdom
