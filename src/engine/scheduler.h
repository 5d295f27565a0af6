#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/weak.h"

namespace kingdom {

class Node;

/// A sum of frame times counts as having reached a duration this close to it, so 18 frames of 1/60 s are 0.3 s.
inline constexpr double kTimeTolerance = 1e-6;

/// Never used twice within one scheduler.
enum class TimerId : std::uint64_t { None };

/// Timers on the frame clock. Each belongs to an owner and ends with it.
/// They tick in the order of their start, at most once a frame; one started by a tick waits for the next frame.
class Scheduler {
public:
    TimerId everyFrame(const Tracked& owner, std::function<void(double dt)> tick);
    /// The first tick comes after one interval. Ticks missed in a long frame are dropped.
    TimerId every(const Tracked& owner, double seconds, std::function<void()> tick);
    /// Once; with 0 seconds, on the next frame.
    TimerId after(const Tracked& owner, double seconds, std::function<void()> callback);

    /// Does nothing for `None` or a timer that has ended.
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;
    std::size_t timerCount() const;

    void update(double dt);
    /// Ends every timer and frees its callback. Not from inside a tick.
    void clear();

private:
    struct Timer {
        TimerId id;
        Weak<const Tracked> owner;  // null once cancelled
        std::function<void(double)> tick;
        double interval = 0;
        bool repeats = true;
        double elapsed = 0;
    };

    TimerId start(const Tracked& owner, double interval, bool repeats, std::function<void(double)> tick);
    Timer* find(TimerId id) const;
    void dropEnded();

    std::vector<std::unique_ptr<Timer>> timers_;  // ordered by id
    std::uint64_t lastId_ = 0;
};

/// Calls back after `seconds`, as an action of `node`: it ends with the node and with `stopAllActions`.
void nodeDelayCall(Node& node, double seconds, std::function<void()> callback);

}  // namespace kingdom
