#pragma once

#include <string>

namespace kingdom {

inline constexpr double kSecondsPerMinute = 60;
inline constexpr double kSecondsPerHour = 3600;
inline constexpr double kSecondsPerDay = 86400;

/// The device's clocks and time zone. They are handed in everywhere, so that a run can be repeated.
class Clocks {
public:
    virtual ~Clocks() = default;

    /// Seconds since 1970.
    virtual double deviceTime() const = 0;
    /// Seconds of processor time used so far; only differences mean anything.
    virtual double processorTime() const = 0;
    /// Seconds that the device's time zone is ahead of UTC at the time `stamp`.
    virtual int utcOffset(double stamp) const = 0;

    /// `stamp` as a calendar text in the device's time zone; `format` is one of ours, such as "%Y-%m-%d".
    std::string localDate(double stamp, const char* format) const;
};

/// `stamp` as a calendar text in a zone `utcOffset` seconds ahead of UTC.
std::string formatDate(double stamp, int utcOffset, const char* format);

class SystemClocks final : public Clocks {
public:
    double deviceTime() const override;
    double processorTime() const override;
    int utcOffset(double stamp) const override;
};

/// Clocks that move only when told to, for tests and scripted runs.
class SteppedClocks final : public Clocks {
public:
    static constexpr double kDefaultStart = 1'767'780'000;  ///< Wednesday 2026-01-07, 10:00 UTC

    double deviceTime() const override { return device; }
    double processorTime() const override { return processor += processorPerReading; }
    int utcOffset(double) const override { return offset; }

    double device = kDefaultStart;
    mutable double processor = 0;
    double processorPerReading = 0;  ///< lets sliced work use up its budget without real time passing
    int offset = 0;
};

}  // namespace kingdom
