#pragma once

#include "base/value.h"
#include "catalog/formula.h"

/// The arithmetic of taxes, affairs, summonses and the campaign, on which the client and the built-in server agree.
namespace kingdom {

/// Turns that are saved up: one comes back each period until `max` is reached.
struct Stock {
    double num = 0;
    double max = 0;
    double next = 0;    ///< when the next one comes back; 0 while the stock is full
    double period = 1;  ///< seconds

    /// With the turns that have come back by then.
    Stock at(double now) const;
    /// With one turn used.
    Stock spent(double now) const;
};

/// Of any record with `num` and `next`.
template <class Record>
Stock levyStock(const Record& record) {
    return {.num = record.num, .max = record.max, .next = record.next, .period = 60};
}
template <class Record>
Stock affairStock(const Record& record) {
    return {.num = record.num, .max = 5, .next = record.next, .period = 600};
}
template <class Record>
Stock summonsStock(const Record& record) {
    return {.num = record.num, .max = 3, .next = record.next, .period = 1800};
}

template <class Record>
Attributes attributesOf(const Record& ep) {
    return {ep.e1, ep.e2, ep.e3, ep.e4};
}

/// What one levy of coin, food or soldiers brings; the item's id is also the number of the attribute that raises it.
double levyYield(int itemId, double level, const Attributes& attributes);

/// The two answers to a petition: take the goods that are offered, or the experience.
enum class Ruling { Goods = 1, Experience = 2 };
inline constexpr int kPetitions = 3;
double affairExperience(double level);

/// A chapter's map has five stops of eight stages each, and then its boss.
namespace campaign {

inline constexpr int kStagesPerStop = 8;
inline constexpr int kStops = 5;
inline constexpr int kStagesPerChapter = kStagesPerStop * kStops;
/// Far beyond any table's, and few enough that the stages of so many chapters are counted in an `int` with room to
/// spare. A player's progress beyond them is damage; these functions hold what they are given to them.
inline constexpr int kMostChapters = 1'000'000;
inline constexpr int kMostStages = kMostChapters * kStagesPerChapter;

/// Held to what can be counted with, so that no stage that a save or an answer gives overflows, nor sends a walk
/// from it to the next stop through billions of stages.
int heldStages(int stages);
/// The stops of this chapter that lie behind a player who has won `stagesWon` stages in all; `kStops` opens the boss.
int stopsTaken(int chapter, int stagesWon);
/// The last stage of the stop that comes after `stagesWon`.
int endOfStop(int stagesWon);
/// The soldiers lost in winning a stage: the fewer, the greater the heroes' force.
double stageLosses(ValueView stage, double force);
/// What one charge at a chapter's boss costs in soldiers, and the damage that it does.
double chargeLosses(int chapter, double force);
double chargeDamage(double force);

}  // namespace campaign
}  // namespace kingdom
