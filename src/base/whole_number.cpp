#include "base/whole_number.h"

#include "base/log.h"

namespace kingdom {

std::optional<int> intWithin(double number, const WholeRange& range, std::string_view place) {
    if (range.holds(number)) return toInt(number);
    logWarning("{}", outOfRange(place, range));
    return std::nullopt;
}

}  // namespace kingdom
