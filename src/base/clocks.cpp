#include "base/clocks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "base/number.h"

namespace kingdom {
namespace {

/// Stamps come from the server; one beyond the calendar's range must still print.
std::time_t calendarStamp(double stamp) {
    constexpr std::int64_t kEndOfYear9999 = 253'402'300'799;
    return std::clamp(toInt64(std::floor(stamp)), -kEndOfYear9999, kEndOfYear9999);
}

}  // namespace

std::string Clocks::localDate(double stamp, const char* format) const {
    return formatDate(stamp, utcOffset(stamp), format);
}

std::string formatDate(double stamp, int utcOffset, const char* format) {
    const std::time_t shifted = calendarStamp(stamp + utcOffset);
    std::tm calendar{};
    gmtime_r(&shifted, &calendar);
    char text[128];
    return {text, std::strftime(text, sizeof text, format, &calendar)};
}

double SystemClocks::deviceTime() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double SystemClocks::processorTime() const {
    // This thread only: a software rasteriser's threads must not use up the budget of sliced work.
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

int SystemClocks::utcOffset(double stamp) const {
    const std::time_t time = calendarStamp(stamp);
    std::tm calendar{};
    localtime_r(&time, &calendar);
    return static_cast<int>(calendar.tm_gmtoff);
}

}  // namespace kingdom
