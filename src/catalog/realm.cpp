/*
 * Computes yields, losses and progress from plain numbers, and brings stocks of turns up to date.
 * Nothing runs on a timer: a Stock keeps the time of its next turn, and at() works out from the
 * present what has come back. The campaign functions clamp chapters and stages before they
 * multiply.
 */
#include "catalog/realm.h"

#include <algorithm>
#include <cmath>

#include "catalog/conf.h"

namespace kingdom {
namespace {

constexpr double kYieldPerLevel = 2000;
constexpr double kYieldPerAttribute = 5;
constexpr double kExperiencePerLevel = 10;

constexpr double kWorstLosses = 0.2;  // of the enemy's number
constexpr double kGuardForce = 200;   // of the royal guard, which charges with the heroes
constexpr double kDamagePerForce = 100;

/// Held to what can be counted with, so that no chapter that a save or an answer gives overflows.
int heldChapter(int chapter) {
    return std::clamp(chapter, 0, campaign::kMostChapters);
}

}  // namespace

Stock Stock::at(double now) const {
    Stock stock = *this;
    if (num < max && now >= next) {
        // With num 0, max 5, next 1000 and period 600, the time 2300 gives 1 + floor(1300 / 600) =
        // 3 turns, and the next is due at 2800.
        const double periods = 1 + std::floor((now - next) / period);
        stock.num = std::min(max, num + periods);
        stock.next += periods * period;
    }
    if (stock.num >= max) stock.next = 0;
    return stock;
}

Stock Stock::spent(double now) const {
    Stock stock = at(now);
    --stock.num;
    // Only a stock that was full starts a new period now; otherwise the one under way goes on, so
    // spending does not delay it.
    if (stock.next == 0) stock.next = now + period;
    return stock;
}

double levyYield(int itemId, double level, const Attributes& attributes) {
    return kYieldPerLevel * std::max(level, 1.0) + kYieldPerAttribute * attributes.at(itemId - 1);
}

double affairExperience(double level) {
    return kExperiencePerLevel * std::max(level, 1.0);
}

namespace campaign {

int heldStages(int stages) {
    return std::clamp(stages, 0, kMostStages);
}

int stopsTaken(int chapter, int stagesWon) {
    // In chapter 2 with 56 stages won, 56 / 8 = 7 stops less the 5 of chapter 1 leave 2.
    return std::clamp(heldStages(stagesWon) / kStagesPerStop - (heldChapter(chapter) - 1) * kStops, 0, kStops);
}

int endOfStop(int stagesWon) {
    // 7 stages won give 8, but 8 give 16, since that stop is then complete.
    return (heldStages(stagesWon) / kStagesPerStop + 1) * kStagesPerStop;
}

double stageLosses(ValueView stage, double force) {
    const double enemyForce = stage["ep1"].numberOr(1);
    // An army of 1000 with `ep1` 500 costs 200 soldiers at force 0 and 100 at force 500.
    return std::ceil(stage["army"].numberOr(0) * kWorstLosses * enemyForce / (enemyForce + force));
}

double chargeLosses(int chapter, double force) {
    return stageLosses(getConf("smallPve", "id", heldChapter(chapter) * kStagesPerChapter), force);
}

double chargeDamage(double force) {
    return (kGuardForce + force) * kDamagePerForce;
}

}  // namespace campaign
}  // namespace kingdom
