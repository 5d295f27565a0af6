#pragma once

#include <vector>

#include "base/value.h"
#include "catalog/things.h"

/// What it costs to raise a hero and how far that goes. The screens and the built-in server both go by it.
namespace kingdom {

/// Force, intelligence, politics and charm are 1 to 4; this code stands for all four.
inline constexpr int kAllAttributes = 5;

/// The `type` of a request to raise an aptitude skill.
enum class AptitudePayment { Experience = 1, Book = 2, StarBook = 3 };

double topHeroLevel();
double topHeroRank();
double topHeroClass();
/// No hero rises beyond this while the player is of that level.
double heroLevelAllowedAt(double playerLevel);

/// From this rank to the next; empty at the top.
std::vector<Reward> promotionCost(double senior);
/// Of reaching this class.
std::vector<Reward> classCost(double classLevel);
/// Not every hero has classes.
bool hasClasses(double heroId);

/// The one book that buys a level of a skill of that attribute, or of that many stars.
Reward aptitudeBook(double attribute);
Reward starBook(double star);

/// Arena experience for the level after `level`, by a row of `pkSkill`.
double arenaSkillCost(ValueView row, double level);

/// A bond skill of type 1 adds points, any other a percentage.
double topBondSkillLevel(double type);
/// The wife's experience for the level after `level`.
double bondSkillCost(double type, double level);

/// Gems for moving a horse whose cool-down of `days` began at `boundAt`; 0 once it is over.
double horseMoveCost(double boundAt, double days, double now);

}  // namespace kingdom
