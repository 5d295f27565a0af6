#pragma once

#include <array>

namespace kingdom {

class Random;

/// The way of the prize wheel's pointer to a won cell: two turns and the rest, in five phases from slow to fast and
/// back to slow. Cells count from 1; times are seconds on any steady clock.
class WheelRun {
public:
    static constexpr int kCells = 22;

    struct Phase {
        int steps = 0;
        double wait = 0;  ///< a step is due once more than this has passed; at 0 or less, on every frame
        int taken = 0;
    };

    static bool isCell(double number);
    /// Any number as a cell: 0 is the last and 23 the first.
    static int wrap(int number);

    /// Replaces the plan of a run that is on.
    void start(int from, int to, double now, Random& random);
    /// Whether the pointer moves one cell on now. Lost time is not made up for.
    bool step(double now);
    bool isOn() const { return phases_.back().taken < phases_.back().steps; }
    const std::array<Phase, 5>& phases() const { return phases_; }

private:
    std::array<Phase, 5> phases_;
    double lastStep_ = 0;
};

}  // namespace kingdom
