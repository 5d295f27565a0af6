#pragma once

namespace kingdom {

/// A shown number on its way to a new value, one step a frame.
class NumberCount {
public:
    static constexpr int kMaxFrames = 50;

    NumberCount(double from, double to);

    /// Advances by a frame and gives the whole number to show. The last step may fall short of `target()`.
    double step();
    /// Never before the first step.
    bool done() const { return done_; }
    double target() const { return target_; }

private:
    double value_;
    double target_;
    double stride_;
    int frames_ = 0;
    bool done_ = false;
};

}  // namespace kingdom
