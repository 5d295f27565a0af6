/*
 * Turns a number of draws into the length of a bar: getPercent() in percent, ToastBar in points.
 * Both find the step in which the count lies and interpolate within it through shareOf(), so the
 * needs must be in ascending order.
 */
#include "game/activity/hefu/draw_bars.h"

#include <algorithm>

namespace kingdom {
namespace {

constexpr float kEndGap = 110;  // before the first chest and after the last
constexpr float kChestGap = 170;
constexpr float kFillOverhang = 5;

/// How much of `span` has been covered, from 0 to 1. An empty span is covered by anything beyond its start.
double shareOf(double covered, double span) {
    if (span <= 0) return covered > 0 ? 1 : 0;
    return std::clamp(covered / span, 0.0, 1.0);
}

float between(float from, float to, double share) {
    return static_cast<float>(from + (to - from) * share);
}

}  // namespace

// Each chest stands in the middle of an equal part of the bar. With needs 10 and 30, a count of 20
// gives 50 * (1 - 0.5 + 0.5) = 50. Beyond the last need, or without needs, the bar is full.
double getPercent(const std::vector<double>& needs, double count) {
    for (std::size_t index = 0; index < needs.size(); ++index) {
        if (needs[index] < count) continue;
        const double gap = 100.0 / static_cast<double>(needs.size());
        if (index == 0) return gap / 2 * shareOf(count, needs[0]);
        const double previous = needs[index - 1];
        return gap * (static_cast<double>(index) - 0.5 + shareOf(count - previous, needs[index] - previous));
    }
    return 100;
}

ToastBar::ToastBar(const std::vector<double>& needs) {
    Box last;
    for (const double need : needs) {
        // Each box starts where the previous one ended: needs 10, 20 and 30 put the chests at 110,
        // 280 and 450, and the width is 560.
        last = {last.upper, need, last.x2, last.x2 + (boxes_.empty() ? kEndGap : kChestGap)};
        boxes_.push_back(last);
    }
}

float ToastBar::width() const {
    return boxes_.empty() ? 0 : boxes_.back().x2 + kEndGap;
}

float ToastBar::fillEnd(double count) const {
    float end = 0;
    for (const Box& box : boxes_) {
        const double span = box.upper - box.lower;
        if (count == box.upper) {
            end = box.x2;
        } else if (count >= box.lower && count < box.upper) {
            end = between(box.x1, box.x2, shareOf(count - box.lower, span));
        } else if (count > box.upper && &box == &boxes_.back()) {
            // With those needs, 35 draws give 450 + (565 - 450) * 0.5 = 507.5.
            end = between(box.x2, width() + kFillOverhang, shareOf(count - box.upper, span));
        }
    }
    return end;
}

}  // namespace kingdom
