/*
 * Writes the time left as text: Duration rounds the seconds once, and the three functions combine
 * its day part and clock, so their digits agree.
 */
#include "base/countdown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/core.h>

#include "base/number.h"

namespace kingdom {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kHoursPerDay = 24;

struct Duration {
    // Rounded up, so that 00:00:00 shows only when no time is left: 0.2 gives 00:00:01.
    explicit Duration(double total) : seconds(toInt64(std::ceil(std::max(total, 0.0)))) {}

    std::int64_t hours() const { return seconds / kSecondsPerHour; }
    std::int64_t days() const { return hours() / kHoursPerDay; }
    std::string clock(std::int64_t shownHours) const {
        return fmt::format("{:02}:{:02}:{:02}", shownHours, seconds / 60 % 60, seconds % 60);
    }
    std::string dayPart() const { return days() > 0 ? fmt::format("{}D ", days()) : ""; }

    std::int64_t seconds;
};

}  // namespace

std::string countdownText(double seconds) {
    const Duration left(seconds);
    // For 90061 seconds, 25 hours make one day and 25 % 24 = 1 hour: "1D 01:01:01".
    return left.dayPart() + left.clock(left.hours() % kHoursPerDay);
}

std::string countdownHoursText(double seconds) {
    const Duration left(seconds);
    return left.clock(left.hours());
}

std::string countdownDaysText(double seconds) {
    return Duration(seconds).dayPart();
}

}  // namespace kingdom
