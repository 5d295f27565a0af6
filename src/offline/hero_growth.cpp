/*
 * Works out a hero's derived figures from the catalogue tables and the player's skins, wives and
 * horse. A refresh teaches missing skills, rebuilds the skin, horse and aura parts from zero, sums
 * the aptitudes and multiplies them by a factor of the level; the wife and aura bonuses are then
 * taken from that product. Of the parts of the total, elixir points alone are kept rather than
 * recomputed. Unlocking bond skills and adding elixirs leave the totals alone, so a refresh has to
 * follow before they count.
 */
#include "offline/hero_growth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "protocol/records/hero.h"
#include "protocol/records/war_horse.h"
#include "protocol/records/wife.h"

namespace kingdom::offline {
namespace {

/// Skill values are given in hundredths of a percent.
constexpr double kWhole = 10000;
// Position decides the code: `e1` is attribute 1 and `e4` is attribute 4, so the order must stay.
constexpr std::array kAttributes{&SCT_fourEps::e1, &SCT_fourEps::e2, &SCT_fourEps::e3, &SCT_fourEps::e4};

// Code 2 reaches `e2` alone, while 0, the fallback for a code that cannot be read, matches no
// attribute.
void add(SCT_fourEps& values, int attribute, double amount) {
    for (int code = 1; const auto field : kAttributes) {
        if (attribute == code++ || attribute >= kAllAttributes) values.*field += amount;
    }
}

// Each listed attribute gets the full amount; a caller that wants it divided does so first, as
// `applyHorse` does.
void addToEach(SCT_fourEps& values, ValueView attributes, double amount) {
    for (const ValueView attribute : attributes.items()) add(values, attribute.intOr(0), amount);
}

bool lists(ValueView numbers, double wanted) {
    const auto items = numbers.items();
    return std::any_of(items.begin(), items.end(), [&](ValueView item) { return item.number() == wanted; });
}

/// What one point of aptitude is worth.
double pointsPerAptitude(double level) {
    // At level 10 this is 10 + 10 + 10 = 30; at level 100 it is 10 + 100 + 1000 = 1110.
    return 10 + level + level * level / 10;
}

// A skill already held keeps its level, so repeated refreshes do not reset it.
template <class Skill>
void learn(RecordList<Skill>& skills, ValueView ids) {
    for (const ValueView entry : ids.items()) {
        const double id = entry.numberOr(0);
        if (!skills.find(id)) skills.add({.id = id, .level = 1});
    }
}

const SCT_HeroSkinList* skinsOf(const Context& context, const SCT_HeroInfo& hero) {
    return context.get(sc::hero.skin).list.findBy(&SCT_HeroSkinList::hid, hero.id);
}

// The aptitude is counted from zero each time, whereas skills learnt from a skin join the hero's
// own lists and are not taken back here. A `step` of 5 with a `num` of 3 adds 15 to all four
// attributes.
void applySkins(const Context& context, SCT_HeroInfo& hero) {
    hero.skin_zz = {};
    const SCT_HeroSkinList* owned = skinsOf(context, hero);
    if (!owned) return;
    for (const SCT_SkinInfo& skin : owned->list) {
        const ValueView row = getConf("servantDress", "id", skin.id);
        learn(hero.epskill, row["epskill"]);
        learn(hero.ghskill, row["ghskill"]);
        add(hero.skin_zz, kAllAttributes, row["step"].numberOr(0) * skin.num);
    }
}

/// An aura with `fellows` has a level for each of them that the player has.
void countFellows(const Context& context, SCT_HeroInfo& hero) {
    for (SCT_SkilInfo& aura : hero.ghskill) {
        const ValueView fellows = getConf("ghSkill", "id", aura.id)["fellows"];
        if (!fellows.exists()) continue;
        // Counted anew, or each refresh would add the same fellows again. With none present the
        // level stays 0, and `auraRate` then leaves out even the aura's base.
        aura.level = 0;
        for (const ValueView id : fellows.items()) {
            if (context.get(sc::hero.heroList).find(id.numberOr(0))) ++aura.level;
        }
    }
}

void applyHorse(const Context& context, SCT_HeroInfo& hero) {
    // Cleared before the lookup, so that a hero without a horse keeps nothing from an earlier one.
    hero.warhorse_zz = hero.eep = {};
    const auto* horse = context.get(sc::warHorse.user).list.findBy(&SCT_SCWarHorseUserList::h, hero.id);
    hero.mount = horse ? horse->id : 0;
    if (!horse) return;
    const ValueView row = getConf("warHorse", "id", horse->id);
    // An aptitude of 90 over two attributes gives 45 each. The lower bound of 1 avoids a division
    // by zero when `spec` is empty.
    const double share = row["aptitude"].numberOr(0) / std::max(1.0, static_cast<double>(row["spec"].size()));
    addToEach(hero.warhorse_zz, row["spec"], share);
    hero.eep = {.e1 = horse->sl.e1, .e2 = horse->sl.e2, .e3 = horse->sl.e3, .e4 = horse->sl.e4};
}

SCT_fourEps ownAptitude(const SCT_HeroInfo& hero, ValueView row) {
    SCT_fourEps aptitude;
    for (const SCT_EpSkilInfo& skill : hero.epskill) {
        const ValueView conf = getConf("epSkill", "id", skill.id);
        add(aptitude, conf["ep"].intOr(0), conf["star"].numberOr(0) * skill.level);
    }
    addToEach(aptitude, row["spec"], getConf("add", "class_level", hero.class_level)["zz_add"].numberOr(0));
    return aptitude;
}

struct Bonus {
    SCT_fourEps points;
    SCT_fourEps rate;  // in hundredths of a percent
};

// Only skills that name this hero count. Type 1, also assumed when the type is missing, gives flat
// points; other types give a rate on `zep`.
Bonus bondBonus(const Context& context, const SCT_HeroInfo& hero, ValueView row) {
    Bonus bonus;
    const SCT_WifeInfo* wife = context.get(sc::wife.wifeList).find(row["wid"].numberOr(0));
    if (!wife) return bonus;
    for (const SCT_SskilInfo& skill : wife->skill) {
        const ValueView conf = getConf("wifeSkill", "id", skill.id);
        if (!lists(conf["heroid"], hero.id)) continue;
        addToEach(conf["type"].intOr(1) == 1 ? bonus.points : bonus.rate, conf["epid"],
                  conf["base"].numberOr(0) * skill.level);
    }
    return bonus;
}

// A base of 200 and an upgrade of 50 at level 3 give 200 + 150 = 350, or 3.5 percent. Several
// auras are summed, not compounded.
double auraRate(const SCT_HeroInfo& hero) {
    double rate = 0;
    for (const SCT_SkilInfo& aura : hero.ghskill) {
        const ValueView row = getConf("ghSkill", "id", aura.id);
        if (aura.level > 0) rate += row["base"].numberOr(0) + row["upgrade"].numberOr(0) * aura.level;
    }
    return rate;
}

// Also true for a skill that is held but has no `exp` yet, so that `giveBondSkill` fills it in.
bool lacksBondSkill(const SCT_WifeInfo& wife, ValueView row) {
    const SCT_SskilInfo* skill = wife.skill.find(row["id"].numberOr(0));
    return !skill || skill->exp == 0 || (skill->level == 0 && wife.love >= row["love"].numberOr(0));
}

void giveBondSkill(SCT_WifeInfo& wife, ValueView row) {
    const double id = row["id"].numberOr(0);
    SCT_SskilInfo* held = wife.skill.find(id);
    SCT_SskilInfo& skill = held ? *held : wife.skill.add({.id = id, .level = 0});
    if (skill.level == 0 && wife.love >= row["love"].numberOr(0)) skill.level = 1;
    // Comes after the unlock because the cost depends on the level just set.
    skill.exp = bondSkillCost(row["type"].numberOr(1), skill.level);
}

}  // namespace

SCT_HeroInfo& editHero(Context& context, double heroId) {
    return required(context.edit(sc::hero.heroList).find(heroId));
}

void refreshHero(Context& context, SCT_HeroInfo& hero) {
    const ValueView row = getConf("hero", "heroid", hero.id);
    learn(hero.epskill, row["epskill"]);
    learn(hero.pkskill, row["pkskill"]);
    learn(hero.ghskill, row["ghskill"]);
    // Skins come before `countFellows` and `ownAptitude`, since they can teach the auras and
    // skills that those two read.
    applySkins(context, hero);
    applyHorse(context, hero);
    countFellows(context, hero);

    hero.zz = ownAptitude(hero, row);
    const Bonus bond = bondBonus(context, hero, row);
    const double auras = auraRate(hero);
    for (const auto e : kAttributes) {
        // `zep` comes first because the next two lines take their shares from it. Aptitude 20 at
        // level 10 gives 20 * 30 = 600; a bond rate of 500 then adds 30, and auras of 350 add 21.
        hero.zep.*e = std::floor((hero.zz.*e + hero.skin_zz.*e + hero.warhorse_zz.*e) * pointsPerAptitude(hero.level));
        hero.wep.*e = bond.points.*e + std::floor(hero.zep.*e * bond.rate.*e / kWhole);
        hero.gep.*e = std::floor(hero.zep.*e * auras / kWhole);
        hero.aep.*e = hero.zep.*e + hero.hep.*e + hero.wep.*e + hero.gep.*e + hero.eep.*e;
    }
}

void refreshHeroes(Context& context) {
    for (SCT_HeroInfo& hero : context.edit(sc::hero.heroList)) refreshHero(context, hero);
}

bool unlockBondSkills(Context& context) {
    bool changed = false;
    // A skill names its wife, who is no key of the table: one walk over it serves them all, after every request.
    for (const ValueView row : getConf("wifeSkill").items()) {
        const double wifeId = row["wid"].numberOr(0);
        const SCT_WifeInfo* wife = context.get(sc::wife.wifeList).find(wifeId);
        // The list is opened for editing only once a skill is known to be due.
        if (!wife || !lacksBondSkill(*wife, row)) continue;
        giveBondSkill(*context.edit(sc::wife.wifeList).find(wifeId), row);
        changed = true;
    }
    return changed;
}

void addElixir(SCT_HeroInfo& hero, int attribute, double points) {
    add(hero.hep, attribute, points);
}

}  // namespace kingdom::offline
