#pragma once

#include <string>

/// The texts of a countdown, the same on every screen. A fraction of a second counts as a whole one, and less than 0
/// as 0.
namespace kingdom {

/// "1D 01:01:01": the days only from one day on, then hours within the day, minutes and seconds of two digits.
std::string countdownText(double seconds);
/// "25:01:01": all the hours, with no day part.
std::string countdownHoursText(double seconds);
/// "1D " from a day on, else nothing.
std::string countdownDaysText(double seconds);

}  // namespace kingdom
