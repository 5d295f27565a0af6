/*
 * Works out the limits and prices of raising heroes, bond skills and horses from configuration
 * rows and a few constants. Top levels are row counts, item costs come from a row's `need` list
 * through `neededItems`, and experience costs grow in proportion to the level. Nothing is kept
 * between calls.
 */
#include "catalog/hero_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/clocks.h"
#include "base/number.h"
#include "catalog/conf.h"

namespace kingdom {
namespace {

constexpr double kHeroLevelsPerPlayerLevel = 60;
constexpr double kHeroLevelsAtTheStart = 60;
constexpr std::array kAptitudeBooks{61, 62, 63, 64};
constexpr std::array kStarBooks{84, 85, 86, 147, 148, 149, 134};
constexpr double kCoolDownSecondsPerGem = 360;

/// The ladders count from 1 without a gap.
double rungsOf(std::string_view table) {
    return static_cast<double>(getConf(table).size());
}

std::vector<Reward> neededItems(ValueView row) {
    std::vector<Reward> items;
    for (const ValueView entry : row["need"].items()) {
        // An entry without `num` asks for one item.
        items.push_back({.id = entry["id"].intOr(0), .count = entry["num"].numberOr(1)});
    }
    return items;
}

/// A number out of range takes the nearest book.
template <std::size_t Count>
Reward bookNumber(const std::array<int, Count>& books, double number) {
    // Star 2 gives the second star book, 85; 0 gives 84 and 9 gives the last, 134.
    return {.id = books[static_cast<std::size_t>(std::clamp(toInt(number), 1, static_cast<int>(Count)) - 1)]};
}

ValueView bondSkillKind(double type) {
    return getConf("wifeSkillType", "type", type == 1 ? 1 : 2);
}

}  // namespace

double topHeroLevel() {
    return rungsOf("heroLvUp");
}

double topHeroRank() {
    return rungsOf("nobility");
}

double topHeroClass() {
    return rungsOf("add");
}

double heroLevelAllowedAt(double playerLevel) {
    // A player of level 3 allows 60 + 60 * 3 = 240.
    return kHeroLevelsAtTheStart + kHeroLevelsPerPlayerLevel * playerLevel;
}

std::vector<Reward> promotionCost(double senior) {
    return neededItems(getConf("nobility", "id", senior));
}

std::vector<Reward> classCost(double classLevel) {
    return neededItems(getConf("add", "class_level", classLevel));
}

bool hasClasses(double heroId) {
    // A row without `hasClass` counts as having no classes.
    return getConf("hero", "heroid", heroId)["hasClass"].numberOr(0) != 0;
}

Reward aptitudeBook(double attribute) {
    return bookNumber(kAptitudeBooks, attribute);
}

Reward starBook(double star) {
    return bookNumber(kStarBooks, star);
}

double arenaSkillCost(ValueView row, double level) {
    return row["exp"].numberOr(0) * level;
}

double topBondSkillLevel(double type) {
    return bondSkillKind(type)["maxLevel"].numberOr(0);
}

double bondSkillCost(double type, double level) {
    // Level 0 costs as much as level 1, so the first level is not free, unlike in
    // `arenaSkillCost`.
    return bondSkillKind(type)["exp"].numberOr(0) * std::max(level, 1.0);
}

double horseMoveCost(double boundAt, double days, double now) {
    // A begun 360 seconds costs a full gem: 500 seconds left cost 2. Once the time is over the
    // quotient is negative or 0, and the maximum makes it 0.
    return std::max(0.0, std::ceil((boundAt + days * kSecondsPerDay - now) / kCoolDownSecondsPerGem));
}

}  // namespace kingdom
