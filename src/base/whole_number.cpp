/*
 * Checks numbers against a range: `intWithin` goes through `wholeWithin`, so both refuse and log
 * alike, and `toInt` gets only a number that the range holds.
 */
#include "base/whole_number.h"

#include "base/log.h"

namespace kingdom {

std::optional<double> wholeWithin(double number, const WholeRange& range, std::string_view place) {
    if (range.holds(number)) return number;
    logWarning("{}", outOfRange(place, range));
    return std::nullopt;
}

std::optional<int> intWithin(double number, const WholeRange& range, std::string_view place) {
    const std::optional<double> whole = wholeWithin(number, range, place);
    return whole ? std::optional(toInt(*whole)) : std::nullopt;
}

}  // namespace kingdom
