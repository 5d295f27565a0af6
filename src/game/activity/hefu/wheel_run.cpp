/*
 * Plans a run as five phases of steps and waits, then hands the steps out one at a time as the
 * caller's clock passes.
 */
#include "game/activity/hefu/wheel_run.h"

#include "base/number.h"
#include "base/random.h"

namespace kingdom {
namespace {

constexpr int kExtraTurns = 2;
constexpr double kBudget = 3.5;  // seconds; the middle phase gets what the others leave

}  // namespace

bool WheelRun::isCell(double number) {
    return number >= 1 && number <= kCells && number == toInt(number);
}

int WheelRun::wrap(int number) {
    const int rest = number % kCells;
    return rest > 0 ? rest : rest + kCells;
}

void WheelRun::start(int from, int to, double now, Random& random) {
    // From 20 to 3 is 5 cells on, plus 44 for the two turns, so 49 steps. Equal cells give a third
    // full turn.
    const int steps = wrap(wrap(to) - wrap(from)) + kExtraTurns * kCells;
    phases_ = {{{steps / 10, 0.1}, {steps / 5, 0.06}, {}, {random.between(7, 9), 0.11}, {random.between(5, 7), 0.3}}};

    Phase middle{steps, kBudget};
    for (const Phase& phase : phases_) {
        middle.steps -= phase.steps;
        middle.wait -= phase.steps * phase.wait;
    }
    // Never a division by zero: the shortest run has 45 steps, of which the other phases take at
    // most 29.
    middle.wait /= middle.steps;
    phases_[2] = middle;
    lastStep_ = now;
}

bool WheelRun::step(double now) {
    for (Phase& phase : phases_) {
        if (phase.taken >= phase.steps) continue;
        if (now - lastStep_ <= phase.wait) return false;
        // Counting restarts from now, so a long frame costs time but never causes a double step.
        lastStep_ = now;
        ++phase.taken;
        return true;
    }
    return false;
}

}  // namespace kingdom
