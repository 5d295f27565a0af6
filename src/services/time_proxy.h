#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_CdLabel;

/// Sent each time the server's clock reaches a new second, ahead of the countdowns' own ticks.
inline constexpr Event<> upSecond{"upSecond"};

/// The server's clock. It is learnt from every answer and runs on the device's clock in between. An answer tells the
/// time at which the server wrote it, which is as old as the answer's time on the way: so a late answer sets the clock
/// back only by what that time does not explain.
class TimeProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.time.TimeProxy";

    struct Alarm {
        double next = 0;
        std::string label;
        std::function<void()> meCheckBack;
    };

    TimeProxy();

    /// In whole seconds.
    double getTime() const;
    /// The seconds left on a countdown; 0 or less once it is over.
    double getLong(const SCT_CdLabel& cd) const;
    /// The seconds left as a text in the one countdown form of all screens: "03:04:05", "2D 03:04:05".
    std::string showTime(const SCT_CdLabel& cd) const;
    /// The server time as "%Y-%m-%d" in the device's time zone.
    std::string today() const;

    /// From now on the views bound to this proxy get the countdown's tick (`View::onTick`) every second.
    void track(const SCT_CdLabel& cd);
    /// Calls back once when the server time has reached `next`. Replaces an alarm of the same label.
    void checkTime(Alarm alarm);

private:
    void learnTime();
    void tick();
    void ringAlarms();

    double lead_ = 0;  // of the server's clock over the device's, in seconds
    double lastTick_ = 0;
    std::set<std::string> tickEvents_;
    std::map<std::string, Alarm> alarms_;
};

}  // namespace kingdom
