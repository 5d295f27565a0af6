/*
 * Counts a shown number towards its target in strides whose size is fixed at the start.
 */
#include "game/gameStickman/rules/number_count.h"

#include <algorithm>
#include <cmath>

namespace kingdom {
namespace {

constexpr double kMinStride = 0.5;

}  // namespace

NumberCount::NumberCount(double from, double to) : value_(from), target_(to) {
    // A change of 120 gives strides of 2, and so ends 20 short after 50 frames.
    const double size = std::max(std::floor(std::abs(to - from) / kMaxFrames), kMinStride);
    stride_ = to >= from ? size : -size;
}

double NumberCount::step() {
    const bool up = stride_ > 0;
    value_ += stride_;
    done_ = ++frames_ >= kMaxFrames || (up ? value_ >= target_ : value_ <= target_);
    // Rounds back towards the start: a count from 3 to 3 steps to 3.5 and shows 3.
    return up ? std::floor(value_) : std::ceil(value_);
}

}  // namespace kingdom
