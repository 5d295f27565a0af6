/*
 * Answers questions about a hero from plain records: what a level costs, which dots are lit, what
 * a skill is worth and which wife is bound to the hero. The level-up answers build on each other,
 * from levelCost through mCanHeroUpByItem to mGetHeroUpOk, so a price changes in one place. The
 * free functions keep no state between calls. WifeTables is the exception: it takes its lists
 * once, in its constructor, and answers from them.
 */
#include "game/servant/hero_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/number.h"
#include "services/bag_proxy.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

/// Bond skills of this level light no dot, whatever the highest level of their kind.
constexpr double kBondDotLevelLimit = 100;
/// These heroes must first complete an aura that no item raises.
constexpr double kFirstParagon = 33;
constexpr double kLastParagon = 41;
constexpr double kDormantAura = 52;

// The range check comes first, so the book is looked up only for an attribute from 1 to 4.
bool holdsAptitudeBook(const BagProxy& bag, const EpSkillVO& skill) {
    return skill.ep >= 1 && skill.ep <= kAttributeCount && bag.getItemCountById(aptitudeBook(skill.ep).id) >= 1;
}

bool holdsStarBook(const BagProxy& bag, const EpSkillVO& skill) {
    return skill.star >= 1 && skill.star <= kMaxSkillStars && bag.getItemCountById(starBook(skill.star).id) >= 1;
}

template <class List, class Test>
bool anyOf(const List& list, Test test) {
    return std::any_of(list.begin(), list.end(), test);
}

}  // namespace

// The size is tested before the first entry is read, so an empty list also gives kAllAttributes.
// {3} gives 3, while {1, 3} gives kAllAttributes.
int backgroundCode(const ServantVO& hero) {
    const bool isSingle = hero.spec.size() == 1 && hero.spec[0] >= 1 && hero.spec[0] <= kAttributeCount;
    return isSingle ? hero.spec[0] : kAllAttributes;
}

bool isSpeciality(const ServantVO& hero, int attribute) {
    return anyOf(hero.spec, [&](int code) { return code == attribute || code >= kAllAttributes; });
}

// What is already paid comes off either price: with a cost of 1000, a ten-level cost of 12000 and
// 300 paid, 700 or 11700 coins remain. Without an itemCost no items are asked for, even for ten
// levels.
LevelCost levelCost(const ServantVO& hero, bool tenLevels) {
    const HeroLvUpConf& conf = hero.heroLvUpConf;
    LevelCost cost{.coins = (tenLevels ? conf.tenCost : conf.cost) - hero.exp};
    if (conf.itemCost) cost.items = tenLevels ? conf.tenItemCost : conf.itemCost->count;
    return cost;
}

Means mCanHeroUpByItem(const ServantVO& hero, int levels, double coins, double items) {
    const LevelCost cost = levelCost(hero, levels != 1);
    return {.hasCoins = coins >= cost.coins, .hasItems = items >= cost.items};
}

// Ten levels are tried first. After that a lack of coins is reported before a lack of items, so a
// player short of both gets CoinsShort. Coins for ten levels with items for just one give
// OneLevel.
LevelUpState mGetHeroUpOk(const ServantVO& hero, double coins, double items) {
    const Means ten = mCanHeroUpByItem(hero, 10, coins, items);
    if (ten.hasCoins && ten.hasItems) return LevelUpState::TenLevels;
    const Means one = mCanHeroUpByItem(hero, 1, coins, items);
    if (!one.hasCoins) return LevelUpState::CoinsShort;
    return one.hasItems ? LevelUpState::OneLevel : LevelUpState::ItemsShort;
}

// 999 of 1000 gives 99, so 100 appears only when the cost is fully paid.
double expPercent(const ServantVO& hero) {
    const double cost = hero.heroLvUpConf.cost;
    return cost > 0 ? std::clamp(std::floor(hero.exp * 100 / cost), 0.0, 100.0) : 0;
}

// Only learned skills are filtered out, so a skill that two skins teach gets a row for each. An
// entry keeps a bare pointer to its skin and must not outlive that record.
std::vector<AptitudeEntry> addUnlockSkill(const ServantVO& hero, const ServantProxy& servants, DressProxy& dresses) {
    std::vector<AptitudeEntry> entries;
    entries.reserve(hero.epskill.size());
    for (const EpSkillVO& skill : hero.epskill) entries.push_back({skill});
    for (const DressVO* skin : dresses.getServantDressesByHid(hero.id)) {
        for (const double id : skin->skills) {
            if (anyOf(hero.epskill, [&](const EpSkillVO& learned) { return learned.id == id; })) continue;
            // A skill without a record still gets a row, under the skin's name. The level is
            // cleared because a record found here may carry one.
            EpSkillVO taught = servants.getEpSkill(id).value_or(EpSkillVO{.id = id, .name = skin->name});
            taught.level = 0;
            entries.push_back({std::move(taught), skin});
        }
    }
    return entries;
}

// An aptitude book is enough even when getEpSkillIsFull holds for the hero; experience and star
// books are not. The skill's own limit comes before all of them.
bool canRaiseAptitude(const ServantVO& hero, const EpSkillVO& skill, const ServantProxy& servants,
                      const BagProxy& bag) {
    if (servants.getSingleEpSkillIsFull(hero, skill)) return false;
    if (holdsAptitudeBook(bag, skill)) return true;
    return !servants.getEpSkillIsFull(hero) && (hero.zzexp >= skill.exp || holdsStarBook(bag, skill));
}

bool hasAptitudeNews(const ServantVO& hero, const ServantProxy& servants, const BagProxy& bag) {
    const bool hasBook = anyOf(hero.epskill, [&](const EpSkillVO& skill) {
        return !servants.getSingleEpSkillIsFull(hero, skill) &&
               (holdsAptitudeBook(bag, skill) || holdsStarBook(bag, skill));
    });
    if (hasBook) return true;
    return !servants.getEpSkillIsFull(hero) &&
           anyOf(hero.epskill, [&](const EpSkillVO& skill) { return hero.zzexp > skill.exp; });
}

// A null wife gives no dot. Experience equal to a skill's exp does not light it either; there has
// to be more.
bool hasBondNews(const WifeVO* wife) {
    return wife && anyOf(wife->skills, [&](const WifeSkillVO& skill) {
               return skill.level > 0 && skill.level < kBondDotLevelLimit && skill.exp < wife->exp;
           });
}

// Heroes 33 to 41 get no dot until one aura with up 0 is at its highest level. After that an aura
// needs up 1, room to grow and enough of its first item.
bool hasAuraNews(const ServantVO& hero, const BagProxy& bag) {
    const auto isCompleted = [](const GhSkillVO& aura) { return aura.up == 0 && aura.level >= aura.maxLevel; };
    if (hero.id >= kFirstParagon && hero.id <= kLastParagon && !anyOf(hero.ghskill, isCompleted)) return false;
    return anyOf(hero.ghskill, [&](const GhSkillVO& aura) {
        return aura.level < aura.maxLevel && aura.up == 1 && !aura.upItem.empty() &&
               bag.getItemCountById(aura.upItem[0].id) >= aura.upItem[0].count;
    });
}

std::string ratedValue(const RatedSkillVO& skill, double level) {
    return numberText((skill.base + skill.upgrade * level) / 100) + "%";
}

std::string auraValue(const GhSkillVO& aura, double level) {
    return aura.id == kDormantAura && level <= 0 ? "0%" : ratedValue(aura, level);
}

// Type 1 is a flat bonus: level 3 with base 50 gives "+150". Other types count in hundredths of a
// percent: level 3 with base 20 gives "+0.6%".
std::string bondValue(const WifeSkillVO& skill, double level) {
    const double bonus = level * skill.base;
    return "+" + (skill.type == 1 ? numberText(bonus) : numberText(bonus / 100) + "%");
}

// Fiancees are keyed by their place in the list, from 1, and wives by id. The wives come second,
// so a wife's name replaces a fiancee's under the same key.
WifeTables::WifeTables(const WifeProxy& wives) : wives_(wives.wifeSortList()) {
    int position = 0;
    for (const WifePtr& fiancee : wives.flanceeSortList()) names_[++position] = fiancee->wname;
    for (const auto& [id, wife] : wives.wifeList()) names_[toInt(id)] = wife->wname;
}

// The first match in list order wins. The result points into that wife's record and is not a copy.
const std::vector<WifeSkillVO>* WifeTables::getWifeIdByHeroId(double heroId) const {
    // A skill names its wife's heroes first; whatever its list holds after them does not bind her.
    constexpr std::size_t kBoundHeroes = 2;
    for (const WifePtr& wife : wives_) {
        if (wife->skills.empty()) continue;
        const std::vector<double>& named = wife->skills[0].heroid;
        const auto bound = std::span(named).first(std::min(named.size(), kBoundHeroes));
        if (std::ranges::find(bound, heroId) != bound.end()) return &wife->skills;
    }
    return nullptr;
}

// The walk stops at the first gap: with names for 1, 2 and 4, id 2 is found but id 4 gives an
// empty string.
std::string WifeTables::getNameById(int id) const {
    for (int key = 1; names_.contains(key); ++key) {
        if (key == id) return names_.at(key);
    }
    return {};
}

}  // namespace kingdom
