/*
 * Joins a hero record from the server with the rows of the configuration tables into one
 * `ServantVO`. `makeServant` drives it: it looks up the hero's row, has the rank, level costs and
 * attribute sums worked out, then turns the three skill lists into records of their own, each
 * skill with its own table lookup. Numbers that a table lacks fall back to fixed defaults, so a
 * hero or skill without a row still gives a complete record. Nothing is kept between calls.
 */
#include "services/servant_vo.h"

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "catalog/lang.h"

namespace kingdom {
namespace {

double total(const SCT_fourEps& attributes) {
    return attributes.e1 + attributes.e2 + attributes.e3 + attributes.e4;
}

// Without a row for the rank both caps are 0, while `id` still holds the rank asked for.
NobilityConf readNobility(double senior) {
    const ValueView row = getConf("nobility", "id", senior);
    return {.id = senior, .max_level = row["max_level"].numberOr(0), .maxeplv = row["maxeplv"].numberOr(0)};
}

// The row is that of the hero's current level. `itemCost` stays empty when the row has no such
// column, which differs from a cost of zero items.
HeroLvUpConf readLevelCosts(double level) {
    const ValueView row = getConf("heroLvUp", "level", level);
    return {.cost = row["cost"].numberOr(0),
            .tenCost = row["tenCost"].numberOr(0),
            .itemCost = row["itemCost"].exists() ? readReward(row["itemCost"]) : std::nullopt,
            .tenItemCost = row["tenItemCost"].numberOr(0)};
}

// The caller passes the row because arena and aura skills live in different tables that share
// these columns.
RatedSkillVO readRatedSkill(const SCT_SkilInfo& skill, ValueView row) {
    return {.id = skill.id,
            .name = tools::setLangForConf(row["name"]),
            .level = skill.level,
            .maxLevel = row["maxLevel"].numberOr(0),
            .base = row["base"].numberOr(0),
            .upgrade = row["upgrade"].numberOr(0)};
}

// The initialiser is positional: the shared base comes first, then `type` and `exp` in their
// declared order. Unlike an aptitude skill's cost, this one is worked out from the skill's level.
PkSkillVO readPkSkill(const SCT_SkilInfo& skill) {
    const ValueView row = getConf("pkSkill", "id", skill.id);
    return {readRatedSkill(skill, row), row["type"].numberOr(0), arenaSkillCost(row, skill.level)};
}

GhSkillVO readGhSkill(const SCT_SkilInfo& skill) {
    const ValueView row = getConf("ghSkill", "id", skill.id);
    GhSkillVO aura{readRatedSkill(skill, row), tools::setLangForConf(row["comm"]),
                   tools::setLangForConf(row["condition"]), readRewards(row["upItem"])};
    // Needs the finished record, so it comes after the initialiser. Level 4 of 5 with items listed
    // gives 1; level 5 of 5, or an empty item list, gives 0. Whether the player owns the items is
    // not looked at.
    aura.up = aura.level < aura.maxLevel && !aura.upItem.empty();
    return aura;
}

}  // namespace

EpSkillVO makeEpSkill(const SCT_EpSkilInfo& skill) {
    const ValueView row = getConf("epSkill", "id", skill.id);
    return {.id = skill.id,
            .sid = skill.id,
            .level = skill.level,
            .ep = row["ep"].numberOr(0),
            .star = row["star"].numberOr(0),
            .name = tools::setLangForConf(row["name"]),
            .exp = row["exp"].numberOr(0)};
}

// `skin` is stored as a bare pointer, so the skin must outlive the record. `hero` is copied into
// `info`, so later changes to the caller's record do not reach the snapshot.
ServantVO makeServant(const SCT_HeroInfo& hero, const DressVO* skin) {
    const ValueView row = getConf("hero", "heroid", hero.id);
    // `rTotalZz` already contains `totalZz`, so the two must not be added: 100 of the hero's own
    // with 20, 5, 10 and 15 from the other four sources gives 150.
    ServantVO servant{.id = hero.id,
                      .heroid = hero.id,
                      // A hero that only a newer server knows has no row; its art is a silhouette (art_paths.h).
                      .name = row.exists() ? tools::setLangForConf(row["name"]) : lang("servant.unnamedHero"),
                      .sex = row["sex"].numberOr(1),
                      .star = row["star"].numberOr(0),
                      .constellation = row["constellation"].number(),
                      .wid = row["wid"].numberOr(0),
                      .spine = row["spine"].textOr(""),
                      .skinVO = skin,
                      .level = hero.level,
                      .exp = hero.exp,
                      .senior = hero.senior,
                      .class_level = hero.class_level,
                      .nobilityConf = readNobility(hero.senior),
                      .heroLvUpConf = readLevelCosts(hero.level),
                      .aep = hero.aep,
                      .totalEp = total(hero.aep),
                      .totalZz = total(hero.zz),
                      .rTotalZz = total(hero.zz) + total(hero.warhorse_zz) + total(hero.gh_zz) + total(hero.skin_zz) +
                                  total(hero.equip_zz),
                      .zzexp = hero.zzexp,
                      .pkexp = hero.pkexp,
                      .info = hero};
    for (const ValueView attribute : row["spec"].items()) servant.spec.push_back(attribute.intOr(0));
    for (const auto& skill : hero.epskill) servant.epskill.push_back(makeEpSkill(skill));
    for (const auto& skill : hero.pkskill) servant.pkskill.push_back(readPkSkill(skill));
    for (const auto& skill : hero.ghskill) servant.ghskill.push_back(readGhSkill(skill));
    return servant;
}

}  // namespace kingdom
