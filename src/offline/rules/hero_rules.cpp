// Raising heroes: levels, ranks, classes, skills and the items that are used on them.

#include <algorithm>

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "offline/goods.h"
#include "offline/hero_growth.h"
#include "offline/rulebook.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"

namespace kingdom::offline {
namespace {

constexpr std::string_view kTopLevel = "servent.levelLimit";
constexpr std::string_view kPromoteFirst = "servant.promoteFirst";
constexpr std::string_view kPlayerTooLow = "servant.playerTooLow";
constexpr std::string_view kHeroTooLow = "servant.heroTooLow";
constexpr std::string_view kAtTheTop = "servant.atTheTop";
constexpr std::string_view kNoGold = "servant.noGold";
constexpr std::string_view kNoExperience = "servant.noExperience";

constexpr int kLevelsAtOnce = 10;
constexpr int kMostItemsAtOnce = 9999;

// Reads the hero's rank at the moment of the call, so the same call gives another row once
// `senior` has changed.
ValueView rankOf(const SCT_HeroInfo& hero) {
    return getConf("nobility", "id", hero.senior);
}

// Takes the cost out of the caller's own pool, be it a hero's or a wife's, and fails before
// touching it if it is short.
void spendExperience(double& pool, double cost) {
    require(pool >= cost, kNoExperience);
    pool -= cost;
}

// Levels

/// Why the hero cannot gain a level, whatever the player pays; empty if it can.
std::string_view levelBar(const Context& context, const SCT_HeroInfo& hero) {
    // The first bar that applies is the one reported: a hero at the very top is not told to be
    // promoted, nor is one held back by the player's level.
    if (hero.level >= topHeroLevel()) return kTopLevel;
    if (hero.level >= heroLevelAllowedAt(context.get(sc::user.user).level)) return kPlayerTooLow;
    if (hero.level >= rankOf(hero)["max_level"].numberOr(0)) return kPromoteFirst;
    return {};
}

std::vector<Reward> levelCost(const SCT_HeroInfo& hero) {
    const ValueView row = getConf("heroLvUp", "level", hero.level);
    std::vector<Reward> cost = readRewards(row["itemCost"]);
    // The coins come last, which `payTowardsLevel` relies on. What was paid in before is taken
    // off: a cost of 1000 with 300 in `exp` leaves 700, and the result never drops below 0.
    cost.push_back({.id = ItemId::coin, .count = std::max(0.0, row["cost"].numberOr(0) - hero.exp)});
    return cost;
}

bool canPay(const Context& context, const std::vector<Reward>& costs) {
    return std::all_of(costs.begin(), costs.end(),
                       [&](const Reward& cost) { return owned(context, cost.id, cost.kind) >= cost.count; });
}

/// Gold that does not cover the level goes towards it.
void payTowardsLevel(Context& context, SCT_HeroInfo& hero) {
    const double gold = owned(context, ItemId::coin);
    require(gold > 0, kNoGold);
    require(gold < levelCost(hero).back().count, kNotEnough);  // else it is the item that is short
    spend(context, {.id = ItemId::coin, .count = gold});
    // With 1000 to pay and 300 in hand, all 300 go into `exp` and the next attempt asks for 700.
    // The hero gains no level from this.
    hero.exp += gold;
}

void levelUp(Context& context, SCT_HeroInfo& hero, double upTo) {
    const std::string_view bar = levelBar(context, hero);
    require(bar.empty(), bar);
    require(hero.level < upTo);
    // Part payment happens only when not even the first level is affordable. Once a level has been
    // gained, the loop stops at the first one that cannot be paid and leaves the remaining gold
    // alone.
    if (!canPay(context, levelCost(hero))) return payTowardsLevel(context, hero);

    const double before = hero.level;
    // The bar, the limit and the cost of the first level were checked above, so the test stands at
    // the end and covers the levels that follow.
    do {
        spendAll(context, levelCost(hero));
        // Cleared only after paying, since the cost just spent was reduced by it. Left in place,
        // it would be taken off the next level as well.
        hero.exp = 0;
        ++hero.level;
    } while (hero.level + 1 <= upTo && levelBar(context, hero).empty() && canPay(context, levelCost(hero)));
    refreshHero(context, hero);
    // One report for the whole climb, with the number of levels gained.
    context.report({kHeroLevelled, hero.level - before, hero.id});
}

void levelUpOnce(Context& context, const SCT_heroId& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    levelUp(context, hero, hero.level + 1);
}

void levelUpTenTimes(Context& context, const SCT_upgradeParam& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    const double tenMore = hero.level + kLevelsAtOnce;
    // A `max_level` of 0 sets no limit. From level 95 a limit of 100 gives 100, and without it the
    // climb may go to 105.
    levelUp(context, hero, params.max_level > 0 ? std::min(tenMore, params.max_level) : tenMore);
}

// Ranks and classes

void promote(Context& context, const SCT_heroId& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    require(hero.senior < topHeroRank(), kAtTheTop);
    // A hero is promoted only from the level cap of its present rank, which is also where
    // `levelBar` asks for the promotion.
    require(hero.level >= rankOf(hero)["max_level"].numberOr(0), kHeroTooLow);
    spendAll(context, promotionCost(hero.senior));
    // The cost and this bonus belong to the rank being left, so both are looked up before `senior`
    // rises.
    hero.zzexp += rankOf(hero)["zzexp"].numberOr(0);
    ++hero.senior;
}

void raiseClass(Context& context, const SCT_heroId& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    require(hasClasses(hero.id));
    require(hero.class_level < topHeroClass(), kAtTheTop);
    // Raised first because the required level and the cost below are looked up under the new
    // class, not the present one.
    ++hero.class_level;
    require(hero.level >= getConf("add", "class_level", hero.class_level)["need_level"].numberOr(0), kHeroTooLow);
    spendAll(context, classCost(hero.class_level));
    refreshHero(context, hero);
}

// Skills

void raiseAptitudeSkill(Context& context, const SCT_heroSkillIdType& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    SCT_EpSkilInfo& skill = required(hero.epskill.find(params.sid));
    // Below the highest rank a promotion can lift this cap, so the message asks for one; at the
    // highest rank the skill is finished.
    require(skill.level < rankOf(hero)["maxeplv"].numberOr(0), hero.senior < topHeroRank() ? kPromoteFirst : kAtTheTop);
    const ValueView row = getConf("epSkill", "id", skill.id);
    // The type is checked against the range of the payments before the cast, so the switch below
    // meets only values within it.
    switch (static_cast<AptitudePayment>(requiredWhole(params.type, 1, static_cast<int>(AptitudePayment::StarBook)))) {
        case AptitudePayment::Experience: spendExperience(hero.zzexp, row["exp"].numberOr(0)); break;
        case AptitudePayment::Book: spend(context, aptitudeBook(row["ep"].numberOr(0))); break;
        case AptitudePayment::StarBook: spend(context, starBook(row["star"].numberOr(0))); break;
    }
    ++skill.level;
    refreshHero(context, hero);
}

void raiseArenaSkill(Context& context, const SCT_heroSkillId& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    SCT_SkilInfo& skill = required(hero.pkskill.find(params.sid));
    const ValueView row = getConf("pkSkill", "id", skill.id);
    require(skill.level < row["maxLevel"].numberOr(0), kAtTheTop);
    // The price depends on the level being left, so it is paid before the level rises.
    spendExperience(hero.pkexp, arenaSkillCost(row, skill.level));
    ++skill.level;
}

void raiseAura(Context& context, const SCT_heroGhkillId& params) {
    SCT_HeroInfo& hero = editHero(context, params.id);
    SCT_SkilInfo& aura = required(hero.ghskill.find(params.sid));
    const ValueView row = getConf("ghSkill", "id", aura.id);
    require(aura.level < row["maxLevel"].numberOr(0), kAtTheTop);
    const std::vector<Reward> cost = readRewards(row["upItem"]);
    // A row without an upgrade cost would otherwise raise the aura for free.
    require(!cost.empty());
    spendAll(context, cost);
    ++aura.level;
    refreshHero(context, hero);
}

enum class Levels { One, AllAffordable };

void raiseBondSkill(Context& context, double wifeId, double skillId, Levels levels) {
    SCT_WifeInfo& wife = required(context.edit(sc::wife.wifeList).find(wifeId));
    SCT_SskilInfo& skill = required(wife.skill.find(skillId));
    const double type = getConf("wifeSkill", "id", skill.id)["type"].numberOr(1);
    // A skill at level 0 cannot be bought up from here.
    require(skill.level > 0);
    require(skill.level < topBondSkillLevel(type), kAtTheTop);
    do {
        // In the first round too little experience fails the request. Later rounds start only if
        // the wife can pay, so they end the climb without an error.
        spendExperience(wife.exp, bondSkillCost(type, skill.level));
        // Holds the price of the next level, which the loop then compares with the experience
        // left.
        skill.exp = bondSkillCost(type, ++skill.level);
    } while (levels == Levels::AllAffordable && skill.level < topBondSkillLevel(type) && wife.exp >= skill.exp);
    // All heroes are worked out again, not a single one, as the request names only the wife and
    // her skill.
    refreshHeroes(context);
}

// Items

void useItem(Context& context, const SCT_itemHeroBase& params) {
    SCT_HeroInfo& hero = editHero(context, params.heroid);
    const ValueView row = getConf("heroItem", "itemid", params.id);
    require(row.exists());
    const double count = requiredWhole(params.count, 1, kMostItemsAtOnce);
    spend(context, {.id = toInt(params.id), .count = count});
    // The row's values are for one item, so 5 items with 20 each add 100. A column that the row
    // lacks adds nothing.
    hero.zzexp += count * row["zzexp"].numberOr(0);
    hero.pkexp += count * row["pkexp"].numberOr(0);
    addElixir(hero, kAllAttributes, count * row["points"].numberOr(0));
    refreshHero(context, hero);
}

}  // namespace

void addHeroRules(Rulebook& rules) {
    rules.on(cs::hero::upgrade, levelUpOnce);
    rules.on(cs::hero::upgradeTen, levelUpTenTimes);
    rules.on(cs::hero::upsenior, promote);
    rules.on(cs::hero::upclass, raiseClass);
    rules.on(cs::hero::upzzskill, raiseAptitudeSkill);
    rules.on(cs::hero::uppkskill, raiseArenaSkill);
    rules.on(cs::hero::upghskill, raiseAura);
    rules.on(cs::item::useforhero, useItem);
    rules.on(cs::wife::upskill, [](Context& context, const SCT_wifeSkillId& params) {
        raiseBondSkill(context, params.id, params.skillId, Levels::One);
    });
    rules.on(cs::wife::onKeyUpskill, [](Context& context, const SCT_onKeywifeSkillId& params) {
        raiseBondSkill(context, params.id, params.skillId, Levels::AllAffordable);
    });

    // A scenario names only what sets a hero or a wife apart; the rest follows from the tables.
    rules.at(Moment::Login, [](Context& context) {
        // Unlocking comes first, so that the heroes are worked out with the skills it opens.
        unlockBondSkills(context);
        refreshHeroes(context);
    });
    rules.onDeed(kHeroJoined, [](Context& context, const Deed&) { refreshHeroes(context); });
    rules.at(Moment::AfterRequest, [](Context& context) {
        // Any request may have met the condition for a bond skill, so this is tried after each
        // one, but the heroes are refreshed only if something was unlocked.
        if (unlockBondSkills(context)) refreshHeroes(context);
    });
}

}  // namespace kingdom::offline
